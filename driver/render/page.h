// Page constants and bit-image columns across the printable 8 inches.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

inline constexpr uint8_t kBandFeed = 24;        // 24/180 inch (24-pin) or 24/216 inch (9-pin)
inline constexpr int kPageBands = 90;
inline constexpr int kTopOffsetBands = 7;

// Bit-image columns across 8 inches for a density code; 0 for codes the
// printer does not know. The 9-pin build knows codes 0..7 only.
constexpr uint16_t printableColumns(uint8_t density, bool ninePin) {
  constexpr uint16_t k8Dot[8] = {480, 960, 960, 1920, 640, 576, 720, 1144};
  if (density < 8) return k8Dot[density];
  if (ninePin) return 0;
  switch (density) {
    case 32: return 480;
    case 33: return 960;
    case 38: return 720;
    case 39: return 1440;
    case 40: return 2880;
    default: return 0;
  }
}

// Half of what the picture leaves free across the page.
constexpr uint16_t centredMargin(uint16_t printable, uint32_t printed) {
  return printed >= printable ? 0 : uint16_t((printable - printed) / 2);
}

// Line feeds that centre a turned picture of `bands` bands on the page
// when a form feed follows the graphic print.
void centreVertically(const DriverContext& ctx, int bands);

}  // namespace dumpo
