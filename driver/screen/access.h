// Pixel and character-cell access of the current mode.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Chooses the pixel and cell pairs for `mode`; transposed access swaps x
// and y of the pixel pair.
void selectScreenAccess(const DriverContext& ctx, bool transposed = false);

uint8_t readPixel(const DriverContext& ctx, uint16_t x, uint16_t y);
void writePixel(const DriverContext& ctx, uint16_t x, uint16_t y, uint8_t value);

struct Cell {
  uint8_t character;
  uint8_t attribute;
};
// Through the cell pair of the mode (nothing where it has none).
Cell readCell(const DriverContext& ctx, uint8_t column, uint8_t row);
// Through BIOS video functions 02h and 08h whatever the mode; the cursor
// of the page is left on the cell.
Cell readBiosCell(const DriverContext& ctx, uint8_t column, uint8_t row);
// The same calls from a caller made once for many cells (a text row), the
// page read once for them: building the caller and reading the page for
// each cell costs more than the two calls themselves.
Cell readBiosCell(const pc::guest::BiosCaller& bios, uint8_t page, uint8_t column, uint8_t row);
// Through BIOS video functions 02h and 09h, with the cell's own attribute.
void writeBiosCell(const DriverContext& ctx, uint8_t column, uint8_t row, Cell cell);
void writeCell(const DriverContext& ctx, uint8_t column, uint8_t row, uint8_t character);
void writeText(const DriverContext& ctx, uint8_t column, uint8_t row, const char* text);

}  // namespace dumpo
