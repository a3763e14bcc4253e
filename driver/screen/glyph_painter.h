// Paints one character cell of a graphics screen from the driver's own
// character sets, foreground and background, through the real pixel pair.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "driver/screen/mode_tables.h"

namespace dumpo {

void paintGlyph(const DriverContext& ctx, CellPair set, uint8_t column, uint8_t row, uint8_t character);

}  // namespace dumpo
