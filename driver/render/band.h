// Bit-image bands: the eight band buffers (yellow, magenta, cyan, black,
// each with a first and a second strike) in the resident data, the row
// composer that ORs a pixel row's dots into them, and the pass sender.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "driver/render/colour_maps.h"
#include "driver/render/shade_tables.h"
#include "driver/render/stretch.h"

namespace dumpo {

struct BandLayout {
  uint16_t lineLength;       // pixels along a printed line (L)
  uint16_t columnsPerPixel;  // buffer columns a pixel starts apart
  uint16_t bufferColumns;    // columns of a buffer line (K)
  uint8_t bytesPerColumn;    // 1 (8 dots) or 3 (24 dots)
  bool colours;              // four colours, else black in the first pair

  uint32_t bufferBytes() const { return uint32_t(bufferColumns) * bytesPerColumn; }
  int buffersInUse() const { return colours ? 8 : 2; }
};

// How the passes of a band go to the printer.
struct PassFormat {
  uint8_t density;
  uint16_t leftMargin;
  uint16_t dotColumns;     // with columnRepeat 2, these are copied once
  uint16_t columnRepeat;
  StretchRuns stretch;
  bool columnOutput;       // 24-pin: emit/repeat columns; 9-pin: bytes one to one
};

uint16_t bandBufferOffset(const DriverContext& ctx, int buffer);
// True when the layout's line fits the build's band buffers.
bool bandFits(const DriverContext& ctx, const BandLayout& layout);

void clearBand(const DriverContext& ctx, const BandLayout& layout);
// Every pixel of the printed line `rowIndex` (readPixel(j, rowIndex),
// transposed access already selected for rotated pictures) mapped and
// ORed into the band at dot row `dot`; then pollKeyboard.
void composeRow(const DriverContext& ctx, const BandLayout& layout, const DotShape& shape, const ColourMap& map,
                uint16_t rowIndex, uint16_t dot);
// The passes of the band (colour, first then second strike), each
// trimmed, with header and carriage return. The caller sends the feed.
void sendPasses(const DriverContext& ctx, const BandLayout& layout, const PassFormat& format);

}  // namespace dumpo
