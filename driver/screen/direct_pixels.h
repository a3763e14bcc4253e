// Pixel routines that address video memory and the adapter registers
// themselves, one per pixel format.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "driver/screen/mode_tables.h"

namespace dumpo {

// `pair` is one of the direct pairs; kNoPixels (and anything else) reads 0
// and writes nothing.
uint8_t readDirectPixel(const DriverContext& ctx, PixelPair pair, uint16_t x, uint16_t y);
void writeDirectPixel(const DriverContext& ctx, PixelPair pair, uint16_t x, uint16_t y, uint8_t value);

}  // namespace dumpo
