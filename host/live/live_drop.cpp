#include "host/live/live_drop.h"

#include <exception>
#include <variant>

#include "host/host_files.h"
#include "host/message_text.h"
#include "host/png_reader.h"

namespace host::live {

namespace {

std::string loadInto(pc::VideoSystem& video, const std::filesystem::path& file, const std::string& name) {
  auto read = readRegularFile(file, kMaxPictureFileBytes);
  if (auto* refusal = std::get_if<FileRefusal>(&read)) return "cannot load " + name + ": " + refusal->reason;
  std::optional<pc::ImageFormat> format = video.imageFormat();
  if (!format) return "cannot load " + name + ": a picture needs a graphics mode";
  pc::DisplayImage image = decodePng(std::get<std::string>(read), name, *format);
  video.loadImage(image);
  return "loaded " + name;
}

}  // namespace

std::string loadDroppedPicture(pc::VideoSystem& video, const std::filesystem::path& file) {
  // The title has room for the name, not for the folder it came from.
  std::string name = file.filename().empty() ? file.string() : file.filename().string();
  std::string message;
  try {
    message = loadInto(video, file, name);
  } catch (const std::exception& e) {
    message = e.what();
  }
  return printableMessage(message);
}

}  // namespace host::live
