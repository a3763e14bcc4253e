// Pictures turned into the colour numbers of a graphics mode: load-image
// and the picture viewer SHOW convert the same way, so the same picture
// gives the same screen either way.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/video/display_image.h"

namespace pc {

// The number of the palette colour nearest to `rgb` (0xRRGGBB): the
// smallest sum of the squared differences of red, green and blue; of
// equally near colours the lowest number. 0 for an empty palette.
uint8_t nearestColour(uint32_t rgb, std::span<const uint32_t> palette);

// Every dot of `image`, row after row, as its nearest palette number.
std::vector<uint8_t> colourNumbers(const DisplayImage& image, std::span<const uint32_t> palette);

}  // namespace pc
