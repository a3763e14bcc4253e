// Reads back a PNG that save-screen or a printout wrote, to look at its
// pixels, whatever its size. Neither the PC nor the host reads such files;
// this is the tests' own eye on their output.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/video/display_image.h"

#ifdef DUMPO_HAVE_PNG
#include <png.h>
#endif

namespace pc::test {

// Throws std::runtime_error, so that a test fails before it looks at pixels
// that are not there.
inline DisplayImage readPngFile(const std::filesystem::path& file) {
  DisplayImage image;
#ifdef DUMPO_HAVE_PNG
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.string().c_str())) {
    throw std::runtime_error("cannot read " + file.string() + ": " + png.message);
  }
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    std::string reason = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot read " + file.string() + ": " + reason);
  }
  image.width = int(png.width);
  image.height = int(png.height);
  image.rgb.resize(size_t(image.width) * size_t(image.height));
  for (size_t i = 0; i < image.rgb.size(); ++i) {
    image.rgb[i] = uint32_t(bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2]);
  }
#else
  throw std::runtime_error("built without libpng: cannot read " + file.string());
#endif
  return image;
}

}  // namespace pc::test
