#include "driver/screen/glyph_painter.h"

#include <algorithm>

#include "driver/screen/pixel_pairs.h"

namespace dumpo {

namespace {

struct GlyphSet {
  Area glyphs;
  uint16_t rows;
};

// The 8 x 14 set needs a cell of 14 lines. On an EGA screen whose BIOS
// character height is smaller (43-line modes) the 8 x 8 set is used, so
// that no glyph reaches into the line below the menu box.
GlyphSet glyphSetFor(CellPair set, uint16_t cellHeight) {
  if (set == kGlyphs8x14 && cellHeight >= 14) return GlyphSet{dv::font8x14, 14};
  return GlyphSet{dv::font8x8, 8};
}

}  // namespace

void paintGlyph(const DriverContext& ctx, CellPair set, uint8_t column, uint8_t row, uint8_t character) {
  uint16_t cellWidth = ctx.get(dv::cellWidth);
  uint16_t cellHeight = ctx.get(dv::cellHeight);
  GlyphSet glyphs = glyphSetFor(set, cellHeight);
  uint8_t pair = ctx.get(dv::realPixelPair);
  uint8_t fore = ctx.get(dv::menuForeColour);
  uint8_t back = ctx.get(dv::menuBackColour);
  uint16_t x0 = uint16_t(column * cellWidth);
  uint16_t y0 = uint16_t(row * cellHeight);
  // Nine-dot cells (Hercules) get a background ninth column.
  bool ninthColumn = glyphs.rows == 14 && cellWidth > 8;
  uint16_t rows = std::min(glyphs.rows, cellHeight);
  uint16_t first = uint16_t(glyphs.glyphs.offset + character * glyphs.rows);
  for (uint16_t r = 0; r < rows; ++r) {
    uint8_t bits = ctx.data.byteAt(uint16_t(first + r));
    uint16_t y = uint16_t(y0 + r);
    for (uint16_t i = 0; i < 8; ++i) {
      bool dot = (bits & (0x80 >> i)) != 0;
      writeWithPair(ctx, pair, uint16_t(x0 + i), y, dot ? fore : back);
    }
    if (ninthColumn) writeWithPair(ctx, pair, uint16_t(x0 + 8), y, back);
  }
}

}  // namespace dumpo
