// Drawing the menu box: frame, value lines and the markers of the current
// line. Every character goes through writeCell in the menu colours.
#include "driver/menu/box.h"
#include "driver/menu/menu.h"
#include "driver/menu/menu_texts.h"
#include "driver/screen/access.h"

namespace dumpo {
namespace {

void writeAt(const DriverContext& ctx, uint16_t boxColumn, uint16_t boxRow, std::string_view text) {
  uint8_t row = box::screenRow(ctx, boxRow);
  for (std::size_t i = 0; i < text.size(); ++i) {
    writeCell(ctx, box::screenColumn(ctx, uint16_t(boxColumn + i)), row, uint8_t(text[i]));
  }
}

void writeMarkers(const DriverContext& ctx, int line, std::string_view left, std::string_view right) {
  if (line < 1 || line > box::kLines) return;
  uint16_t row = box::rowOfLine(line);
  writeAt(ctx, 1, row, left);
  writeAt(ctx, box::kRightMarkerColumn, row, right);
}

}  // namespace

void drawFrame(const DriverContext& ctx) {
  writeAt(ctx, 1, 1, menu_texts::titleText(ctx.profile.kind));
  for (int line = 1; line <= box::kLines; ++line) {
    writeAt(ctx, 1, box::rowOfLine(line), menu_texts::kMiddleText);
  }
  writeAt(ctx, 1, box::kHeight, menu_texts::kFooterText);
}

void drawLine(const DriverContext& ctx, int line) {
  if (line < 1 || line > box::kLines) return;
  writeAt(ctx, box::kValueColumn, box::rowOfLine(line), lineText(ctx, line));
}

void highlight(const DriverContext& ctx, int line) {
  writeMarkers(ctx, line, menu_texts::kHighlightLeft, menu_texts::kHighlightRight);
}

void unhighlight(const DriverContext& ctx, int line) {
  writeMarkers(ctx, line, menu_texts::kPlainLeft, menu_texts::kPlainRight);
}

}  // namespace dumpo
