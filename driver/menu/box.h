// Where the menu box stands on the screen. Box columns and rows count
// from 1: box column c lies at screen column boxLeft + c, box row r at
// screen row boxTop + r.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo::box {

inline constexpr uint16_t kWidth = 23;   // character cells, frame included
inline constexpr uint16_t kHeight = 6;   // title, four value lines, footer
inline constexpr int kLines = 4;
inline constexpr uint16_t kValueColumn = 2;
inline constexpr uint16_t kRightMarkerColumn = 22;

inline uint8_t screenColumn(const DriverContext& ctx, uint16_t boxColumn) {
  return uint8_t(ctx.get(dv::boxLeft) + boxColumn);
}
inline uint8_t screenRow(const DriverContext& ctx, uint16_t boxRow) {
  return uint8_t(ctx.get(dv::boxTop) + boxRow);
}
// Menu line n (1..4) stands on box row n + 1.
inline uint16_t rowOfLine(int line) { return uint16_t(line + 1); }

}  // namespace dumpo::box
