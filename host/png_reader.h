// Pictures for load-image, decoded from a PNG file's bytes. A PNG header
// alone decides how much memory its decoder takes, and a file of seventy
// bytes may claim 37000 x 37000 pixels; so the header and every chunk's
// length are checked first, and only a picture of exactly the size the
// screen takes reaches libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video/display_image.h"
#include "platform/video/video_system.h"

namespace host {

// The largest picture any screen shows: MDA text and EGA 350-line
// monochrome, 720 x 350 dots.
inline constexpr int kLargestScreenWidth = 720;
inline constexpr int kLargestScreenHeight = 350;

// The most bytes a picture file may hold. The largest screen as the
// worst-stored PNG possible (16-bit RGBA, 8 bytes a dot, a filter byte a
// row, deflate blocks left uncompressed) is about 2 MB; twice that leaves
// room for text and other chunks a paint program adds.
inline constexpr size_t kMaxPictureFileBytes = 4u << 20;

struct PngSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The size the IHDR chunk gives, after the PNG signature and the IHDR
// chunk's place and length are checked. Throws ScriptError "NAME: reason".
PngSize readPngHeader(std::string_view bytes, const std::string& name);

// Every chunk after IHDR, up to IEND: each length must fit in the bytes
// that follow it. Throws ScriptError "NAME: reason".
void checkPngChunks(std::string_view bytes, const std::string& name);

// The picture for a screen of `format`, as RGB. A picture larger than any
// screen, one of another size, a malformed file: a ScriptError
// "NAME: reason", before any pixel memory is taken.
pc::DisplayImage decodePng(std::string_view bytes, const std::string& name, const pc::ImageFormat& format);

}  // namespace host
