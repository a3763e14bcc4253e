// Writing RGB pictures as PNG files (libpng). The PC itself reads no
// pictures: the host decodes them and hands over the pixels.
#pragma once

#include <filesystem>
#include <string>

#include "platform/video/display_image.h"

namespace host {

// How the picture is packed. Small: the smallest file libpng's defaults
// make (screens: a few kB, kept as goldens byte for byte; encoded in a
// buffer of the picture's raw size, so for screens only). Fast: pages of
// a printout, megapixels of mostly white paper, packed in the fewest
// bytes a pixel the picture allows (grey, a palette of up to 256 colours
// or RGB), unfiltered, at zlib's fastest level.
enum class PngPacking { Small, Fast };

// The PNG file's bytes. Throws std::runtime_error with libpng's reason.
std::string encodePng(const pc::DisplayImage& image, PngPacking packing = PngPacking::Small);

// encodePng's bytes as the file. Throws std::runtime_error with the file
// name and the reason.
void writePng(const std::filesystem::path& file, const pc::DisplayImage& image,
              PngPacking packing = PngPacking::Small);

}  // namespace host
