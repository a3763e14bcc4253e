// The character sets in the video ROM: code page 437 in 8 x 8 dots (CGA
// graphics, EGA 200-line modes) and 8 x 14 dots (monochrome and EGA
// 350-line screens). Byte r of a glyph is its row r, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

extern const std::array<uint8_t, 256 * 8> kRomFont8x8;
extern const std::array<uint8_t, 256 * 14> kRomFont8x14;

}  // namespace pc
