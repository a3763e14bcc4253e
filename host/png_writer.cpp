#include "host/png_writer.h"

#include <stdexcept>

#ifdef DUMPO_HAVE_PNG
#include <png.h>
#endif

namespace host {

#ifdef DUMPO_HAVE_PNG

void writePng(const std::filesystem::path& file, const pc::DisplayImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.rgb.size() * 3);
  for (uint32_t c : image.rgb) {
    bytes.push_back(uint8_t(c >> 16));
    bytes.push_back(uint8_t(c >> 8));
    bytes.push_back(uint8_t(c));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, file.string().c_str(), 0, bytes.data(), 0, nullptr)) {
    std::string reason = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot write " + file.string() + ": " + reason);
  }
}

#else

void writePng(const std::filesystem::path& file, const pc::DisplayImage&) {
  throw std::runtime_error("cannot write " + file.string() + ": built without libpng");
}

#endif

}  // namespace host
