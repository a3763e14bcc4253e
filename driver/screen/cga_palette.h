// The CGA palette table: for each palette row (colour burst off, palette 1,
// intensified) the 16-colour numbers of the 2-bit pixel values of modes 4
// and 5. Value 0 is the background, rewritten with the colour select at
// every per-mode set-up.
#pragma once

#include <array>
#include <cstdint>

namespace dumpo {

inline constexpr std::array<std::array<uint8_t, 4>, 8> kCgaPaletteTable{{
    {0, 2, 4, 6},     // green, red, brown
    {0, 10, 12, 14},  // the same, intensified
    {0, 3, 5, 7},     // palette 1: cyan, magenta, white
    {0, 11, 13, 15},
    {0, 3, 4, 7},     // colour burst off: cyan, red, white
    {0, 11, 12, 15},
    {0, 3, 4, 7},
    {0, 11, 12, 15},
}};

}  // namespace dumpo
