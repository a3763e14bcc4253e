// The colour-map builders: each fills the picture's ColourMap (one shade
// code per pixel value 0..15) for one family of video modes.
#pragma once

#include <array>
#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Routine numbers of the builders, as the parameter blocks hold them.
enum class ColourMapBuilder : uint8_t {
  None = 0,
  Hercules = 1,
  EgaMono = 2,
  Cga4Gray = 3,
  Cga4Colour = 4,
  Cga2Gray = 5,
  Cga2Colour = 6,
  Ega16Gray = 7,
  Ega16Colour = 8,
};

using ColourMap = std::array<uint8_t, 16>;

// The map a builder gives for the current settings and video state.
ColourMap buildColourMap(const DriverContext& ctx, ColourMapBuilder builder);
// Builds the map into the picture's ColourMap in the data segment.
void loadColourMap(const DriverContext& ctx, ColourMapBuilder builder);
// The picture's ColourMap as it stands in the data segment.
ColourMap currentColourMap(const DriverContext& ctx);

}  // namespace dumpo
