#include "host/live/png_screen_source.h"

#include <fstream>
#include <iterator>
#include <string>

#include "host/png_reader.h"

namespace host::live {

ScreenSource pngScreenSource(pc::VideoSystem& video, std::filesystem::path scratchFile) {
  return [&video, file = std::move(scratchFile)] {
    video.savePng(file);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = file.filename().string();
    PngSize size = readPngHeader(bytes, name);
    return decodePng(bytes, name, pc::ImageFormat{"screen", int(size.width), int(size.height)});
  };
}

}  // namespace host::live
