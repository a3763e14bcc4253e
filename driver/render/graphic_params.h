// The parameter blocks of the 24-pin graphic prints: one per printable
// mode and size, read only, written into the data segment at load time.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "driver/render/colour_maps.h"

namespace dumpo {

struct GraphicParams {
  uint16_t width;          // pixels per screen line
  uint16_t height;         // screen lines
  int16_t direction;       // 1 upright, -1 rotated
  uint8_t hasColours;       // 1: four colour buffers per band
  uint8_t density;         // bit-image density; bit 5 = 24-dot columns
  uint16_t dotColumns;     // printer columns of a pixel's dot pattern
  uint16_t columnRepeat;   // times those columns stand side by side
  uint16_t stretchRunA;
  uint16_t stretchExtraA;
  uint16_t stretchRunB;
  uint16_t stretchExtraB;
  uint16_t dotRows;        // dot rows of one copy of a pixel row
  uint16_t rowCopies;
  uint16_t copyGap;
  uint16_t rowGap;
  uint8_t bandMode;        // always 1: one pass per band
  ColourMapBuilder grayMap;
  ColourMapBuilder colourMap;

  friend bool operator==(const GraphicParams&, const GraphicParams&) = default;
};

// Bytes of a block in the data segment: the fields in order, words
// little-endian, the builders as one routine number byte each.
inline constexpr uint16_t kGraphicParamsSize = 31;

// The block of a build for a mode and size, or nullptr where the build
// has none. Modes 4/5 and 11h/12h share their blocks.
const GraphicParams* graphicBlock(BuildKind kind, uint8_t mode, uint8_t size);

void writeGraphicParams(const DriverContext& ctx, uint16_t offset, const GraphicParams& p);
GraphicParams readGraphicParams(const DriverContext& ctx, uint16_t offset);

// Fills the graphic parameter table of the job and the blocks behind it.
void loadGraphicParamTable(const DriverContext& ctx);

}  // namespace dumpo
