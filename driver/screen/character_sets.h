// The driver's two code page 437 character sets, 256 glyphs each: byte r
// of a glyph is its row r from the top, bit 7 the leftmost dot.
#pragma once

#include <array>
#include <cstdint>

namespace dumpo {

extern const std::array<uint8_t, 256 * 8> kCharacterSet8x8;
extern const std::array<uint8_t, 256 * 14> kCharacterSet8x14;

}  // namespace dumpo
