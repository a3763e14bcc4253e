// Saving the screen under the menu box into the work buffer and putting it
// back. Text screens are saved cell by cell through the BIOS; graphics
// screens pixel by pixel, two 4-bit pixels or eight 1-bit pixels a byte.
// Save and restore walk the area in the same order, so one undoes the
// other exactly.
#include <algorithm>

#include "driver/menu/box.h"
#include "driver/menu/menu.h"
#include "driver/screen/access.h"

namespace dumpo {
namespace {

enum class SaveKind { None, Cells, Pixels4, Pixels1 };

SaveKind saveKindOf(uint8_t mode) {
  if (mode <= 3 || mode == 7) return SaveKind::Cells;
  if ((mode >= 4 && mode <= 6) || (mode >= 0x0D && mode <= 0x10)) return SaveKind::Pixels4;
  if (mode == 0x11 || mode == 0x12) return SaveKind::Pixels1;
  return SaveKind::None;  // modes 8..0Ch never reach the menu
}

// ---- character cells --------------------------------------------------

// Calls visit(column, row, save-area offset) for each of the 23 x 6 cells,
// row by row, left to right.
template <typename Visit>
void forEachCell(const DriverContext& ctx, Visit visit) {
  uint16_t offset = dv::kWorkBuffer;
  for (uint16_t r = 1; r <= box::kHeight; ++r) {
    for (uint16_t c = 1; c <= box::kWidth; ++c) {
      visit(box::screenColumn(ctx, c), box::screenRow(ctx, r), offset);
      offset = uint16_t(offset + 2);
    }
  }
}

void saveCells(const DriverContext& ctx) {
  forEachCell(ctx, [&](uint8_t column, uint8_t row, uint16_t offset) {
    Cell cell = readCell(ctx, column, row);
    ctx.data.setWordAt(offset, uint16_t(cell.attribute << 8 | cell.character));
  });
}

void restoreCells(const DriverContext& ctx) {
  forEachCell(ctx, [&](uint8_t column, uint8_t row, uint16_t offset) {
    uint16_t saved = ctx.data.wordAt(offset);
    writeBiosCell(ctx, column, row, Cell{uint8_t(saved), uint8_t(saved >> 8)});
  });
}

// ---- pixels -----------------------------------------------------------

struct PixelArea {
  uint16_t left, top;
  uint16_t width, height;
  uint16_t pixelsPerByte;
  uint16_t bytesPerRow;
  uint16_t rows;  // pixel rows that fit into the save area
};

PixelArea pixelAreaOf(const DriverContext& ctx, uint16_t pixelsPerByte) {
  uint16_t cellWidth = ctx.get(dv::cellWidth);
  uint16_t cellHeight = ctx.get(dv::cellHeight);
  PixelArea a{};
  a.left = uint16_t((ctx.get(dv::boxLeft) + 1) * cellWidth);
  a.top = uint16_t((ctx.get(dv::boxTop) + 1) * cellHeight);
  a.width = uint16_t(box::kWidth * cellWidth);
  a.height = uint16_t(box::kHeight * cellHeight);
  a.pixelsPerByte = pixelsPerByte;
  a.bytesPerRow = uint16_t((a.width + pixelsPerByte - 1) / pixelsPerByte);
  // Every printable mode fits (at most 184 x 84 pixels, 7728 bytes); a
  // BIOS reporting taller characters must still not write past the area.
  uint16_t fitting = a.bytesPerRow ? uint16_t(dv::kMenuSaveAreaSize / a.bytesPerRow) : uint16_t(0);
  a.rows = std::min(a.height, fitting);
  return a;
}

// 4-bit pixels: the left pixel of a pair in the high half. A pair cut by
// the right edge keeps its second half empty.
void savePixels4(const DriverContext& ctx, const PixelArea& a) {
  uint16_t offset = dv::kWorkBuffer;
  for (uint16_t y = 0; y < a.rows; ++y) {
    for (uint16_t x = 0; x < a.width; x = uint16_t(x + 2)) {
      uint8_t high = readPixel(ctx, uint16_t(a.left + x), uint16_t(a.top + y)) & 0x0F;
      uint8_t low = 0;
      if (x + 1 < a.width) low = readPixel(ctx, uint16_t(a.left + x + 1), uint16_t(a.top + y)) & 0x0F;
      ctx.data.setByteAt(offset++, uint8_t(high << 4 | low));
    }
  }
}

void restorePixels4(const DriverContext& ctx, const PixelArea& a) {
  uint16_t offset = dv::kWorkBuffer;
  for (uint16_t y = 0; y < a.rows; ++y) {
    for (uint16_t x = 0; x < a.width; x = uint16_t(x + 2)) {
      uint8_t pair = ctx.data.byteAt(offset++);
      writePixel(ctx, uint16_t(a.left + x), uint16_t(a.top + y), uint8_t(pair >> 4));
      if (x + 1 < a.width) writePixel(ctx, uint16_t(a.left + x + 1), uint16_t(a.top + y), pair & 0x0F);
    }
  }
}

// 1-bit pixels: the leftmost in bit 7; the last byte of a row is filled
// with the pixels that follow on the screen.
void savePixels1(const DriverContext& ctx, const PixelArea& a) {
  uint16_t offset = dv::kWorkBuffer;
  for (uint16_t y = 0; y < a.rows; ++y) {
    for (uint16_t b = 0; b < a.bytesPerRow; ++b) {
      uint8_t bits = 0;
      for (uint16_t i = 0; i < 8; ++i) {
        uint16_t x = uint16_t(a.left + b * 8 + i);
        bits = uint8_t(bits << 1 | (readPixel(ctx, x, uint16_t(a.top + y)) & 1));
      }
      ctx.data.setByteAt(offset++, bits);
    }
  }
}

void restorePixels1(const DriverContext& ctx, const PixelArea& a) {
  uint16_t offset = dv::kWorkBuffer;
  for (uint16_t y = 0; y < a.rows; ++y) {
    for (uint16_t b = 0; b < a.bytesPerRow; ++b) {
      uint8_t bits = ctx.data.byteAt(offset++);
      for (uint16_t i = 0; i < 8; ++i) {
        uint16_t x = uint16_t(a.left + b * 8 + i);
        writePixel(ctx, x, uint16_t(a.top + y), uint8_t(bits >> (7 - i) & 1));
      }
    }
  }
}

}  // namespace

void saveUnderBox(const DriverContext& ctx) {
  switch (saveKindOf(ctx.get(dv::mode))) {
    case SaveKind::Cells:
      saveCells(ctx);
      break;
    case SaveKind::Pixels4:
      savePixels4(ctx, pixelAreaOf(ctx, 2));
      break;
    case SaveKind::Pixels1:
      savePixels1(ctx, pixelAreaOf(ctx, 8));
      break;
    case SaveKind::None:
      break;
  }
}

void restoreUnderBox(const DriverContext& ctx) {
  switch (saveKindOf(ctx.get(dv::mode))) {
    case SaveKind::Cells:
      restoreCells(ctx);
      break;
    case SaveKind::Pixels4:
      restorePixels4(ctx, pixelAreaOf(ctx, 2));
      break;
    case SaveKind::Pixels1:
      restorePixels1(ctx, pixelAreaOf(ctx, 8));
      break;
    case SaveKind::None:
      break;
  }
}

}  // namespace dumpo
