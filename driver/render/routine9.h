// The graphic prints of the 9-pin build: one routine per mode and size,
// all of one shape, driven by the data of their table row.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "driver/render/colour_maps.h"

namespace dumpo {

struct GraphicRoutine9 {
  uint16_t width;           // screen pixels per line
  uint16_t height;          // screen lines
  int8_t direction;         // 1 upright, -1 rotated
  uint8_t density;          // 0, 1, 4 or 6
  uint8_t dotColumns;       // printer columns per pixel: 1 or 2
  uint8_t dotRows;          // dot rows per pixel row: 1 or 2
  bool interleaved;         // each band in two half passes
  uint16_t printedColumns;  // N
  uint8_t centringBands;    // picture height for vertical centring, 0 = none
  bool colours;
  ColourMapBuilder grayMap;
  ColourMapBuilder colourMap;

  int rowsPerBand() const { return 8 / dotRows; }
};

// Routine numbers 1..routineCount9(); 0 and FFh are the job's own.
uint8_t routineCount9();
const GraphicRoutine9* graphicRoutine9(uint8_t routine);
// The routine of a mode and size, 0 for modes 8..0Ch, FFh where the build
// has no such print.
uint8_t routineNumber9(uint8_t mode, uint8_t size);

}  // namespace dumpo
