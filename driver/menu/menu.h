// The pop-up menu: model, display and keys.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "driver/core/context.h"

namespace dumpo {

// ---- model -----------------------------------------------------------
void loadSizeList(const DriverContext& ctx);
// The 21-character value text of line 1..4 for the current settings.
std::string_view lineText(const DriverContext& ctx, int line);
struct Redraw {
  int lines[2];
  int count;
};
Redraw stepValue(const DriverContext& ctx, int line, int step);
bool isForcibleMode(unsigned number);
// The size texts a build offers for a mode (empty for modes 8..0Ch).
std::vector<std::string_view> sizeList(BuildKind kind, uint8_t mode);

// ---- display and keys -----------------------------------------------
void saveUnderBox(const DriverContext& ctx);
void restoreUnderBox(const DriverContext& ctx);
void drawFrame(const DriverContext& ctx);
void drawLine(const DriverContext& ctx, int line);
void highlight(const DriverContext& ctx, int line);
void unhighlight(const DriverContext& ctx, int line);
// Esc: JobStatus::CancelledInMenu. Enter: jobFormFeed and flushBeforePrint set.
void runMenu(const DriverContext& ctx);

}  // namespace dumpo
