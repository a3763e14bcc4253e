// The renderers the job dispatches to, and their load-time tables.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Routine numbers held in the text printer table (and in entry 0 of each
// row of the 9-pin dispatch table).
enum class TextPrinter : uint8_t {
  None = 0,
  Mono = 1,
  Colour40 = 2,
  Colour80 = 3,
  GraphicText40 = 4,
  GraphicText80 = 5
};

// Routine numbers in graphic entries of the 9-pin dispatch table.
inline constexpr uint8_t kRoutineReturn = 0x00;       // modes 8..0Ch: returns at once
inline constexpr uint8_t kRoutineNotPossible = 0xFF;  // sets JobStatus::NotPossible

void runTextPrinter(const DriverContext& ctx, uint8_t textPrinter);
// 24-pin builds: the parameter block at this data-segment offset.
void printGraphic(const DriverContext& ctx, uint16_t blockOffset);
// 9-pin build: one routine of GraphicRoutine9.
void runGraphicRoutine9(const DriverContext& ctx, uint8_t routine);

// Dispatch tables and parameter blocks into the data segment.
void loadImageRender(const DriverContext& ctx);

}  // namespace dumpo
