#include "host/live/live_cursor.h"

#include "host/live/live_text_cells.h"
#include "platform/guest/bios_data.h"

namespace host::live {

namespace {
constexpr pc::VirtualTime kColourFrame = pc::kUnitsPerSecond / 60;
constexpr pc::VirtualTime kMonoFrame = pc::kUnitsPerSecond / 50;
constexpr uint8_t kNoCursorBit = 0x20;
}  // namespace

pc::DisplayPhase blinkPhase(pc::VirtualTime now, bool monochrome) {
  pc::VirtualTime frame = now / (monochrome ? kMonoFrame : kColourFrame);
  return pc::DisplayPhase{frame % 16 < 8, frame % 32 < 16};
}

CursorView cursorOf(pc::Machine& machine, int pictureWidth, int pictureHeight, bool textMode) {
  CursorView c;
  pc::guest::SegmentView bios = pc::bda::biosData(machine);
  int columns = bios.get(pc::bda::kColumns);
  // The rows the text cells are read in, so the cursor is one of them.
  int rows = activeTextRows(machine);
  if (!textMode || columns == 0) return c;
  uint8_t page = uint8_t(bios.get(pc::bda::kActivePage) & 7);
  uint16_t place = bios.get(pc::guest::wordOf(pc::bda::kCursorPositions, page));
  uint16_t shape = bios.get(pc::bda::kCursorShape);
  c.column = place & 0xFF;
  c.row = place >> 8;
  c.cellWidth = pictureWidth / columns;
  c.cellHeight = pictureHeight / rows;
  c.firstLine = (shape >> 8) & 0x1F;
  c.lastLine = shape & 0x1F;
  c.shown = !((shape >> 8) & kNoCursorBit) && c.column < columns && c.row < rows;
  return c;
}

}  // namespace host::live
