// One pixel pair by its number: the direct routines or the BIOS pair.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "driver/screen/mode_tables.h"

namespace dumpo {

uint8_t readWithPair(const DriverContext& ctx, uint8_t pair, uint16_t x, uint16_t y);
void writeWithPair(const DriverContext& ctx, uint8_t pair, uint16_t x, uint16_t y, uint8_t value);

}  // namespace dumpo
