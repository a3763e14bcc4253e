// Writing RGB pictures as PNG files (libpng). The PC itself reads no
// pictures: the host decodes them and hands over the pixels.
#pragma once

#include <filesystem>

#include "platform/video/display_image.h"

namespace host {

// How the picture is packed. Small: the smallest file libpng's defaults
// make (screens: a few kB, kept as goldens byte for byte). Fast: pages of
// a printout, megapixels of mostly white paper, packed in the fewest
// bytes a pixel the picture allows (grey, a palette of up to 256 colours
// or RGB), unfiltered, at zlib's fastest level.
enum class PngPacking { Small, Fast };

// Throw std::runtime_error with the file name and the reason.
void writePng(const std::filesystem::path& file, const pc::DisplayImage& image,
              PngPacking packing = PngPacking::Small);

}  // namespace host
