// Character cells: the BIOS cell pair, and the glyph painter that draws
// the menu's characters on graphics screens.
#include "driver/screen/access.h"
#include "platform/guest/bios_data.h"
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using ScreenCells = ScreenFixture;

constexpr uint8_t kGlyphA8x8[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
constexpr uint8_t kGlyphA8x14[14] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00};

TEST_F(ScreenCells, BiosCellsAreReadAndWrittenAtTheCursorOfThePage) {
  FakeVideoBios bios(m);
  bios.cell = [] { return uint16_t(0x1E41); };
  enterMode(3, 80, true, 2);
  Cell cell = readCell(ctx, 5, 7);
  EXPECT_EQ(cell.character, 0x41);
  EXPECT_EQ(cell.attribute, 0x1E);
  writeCell(ctx, 6, 8, 'X');
  ASSERT_EQ(bios.calls.size(), 4u);
  EXPECT_EQ(bios.calls[0].ah(), 0x02);
  EXPECT_EQ(bios.calls[0].bh(), 2);
  EXPECT_EQ(bios.calls[0].dx, 0x0705);
  EXPECT_EQ(bios.calls[1].ah(), 0x08);
  EXPECT_EQ(bios.calls[1].bh(), 2);
  EXPECT_EQ(bios.calls[2].ah(), 0x02);
  EXPECT_EQ(bios.calls[2].dx, 0x0806);
  EXPECT_EQ(bios.calls[3].ax, 0x0900 | 'X');
  EXPECT_EQ(bios.calls[3].bl(), 15);  // menu attribute
  EXPECT_EQ(bios.calls[3].bh(), 2);
  EXPECT_EQ(bios.calls[3].cx, 1);
}

TEST_F(ScreenCells, WriteTextAdvancesOneColumnPerCharacter) {
  FakeVideoBios bios(m);
  enterMode(7, 80);
  writeText(ctx, 3, 4, "AB\xC9");
  ASSERT_EQ(bios.calls.size(), 6u);
  const std::pair<uint16_t, uint8_t> expected[] = {{0x0403, 'A'}, {0x0404, 'B'}, {0x0405, 0xC9}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bios.calls[2 * i].dx, expected[i].first);
    EXPECT_EQ(bios.calls[2 * i + 1].al(), expected[i].second);
  }
}

TEST_F(ScreenCells, GraphicsScreensWithoutDirectAccessAreWrittenByTheBios) {
  FakeVideoBios bios(m);
  pc::bda::biosData(m).set(pc::bda::kPaletteByte, 0x02);  // green background
  enterMode(4, 40, false);
  writeCell(ctx, 1, 1, 'A');
  ASSERT_EQ(bios.calls.size(), 2u);
  EXPECT_EQ(bios.calls[1].ah(), 0x09);
  EXPECT_EQ(bios.calls[1].bl(), 2);
}

// Where a character cell lies on the screen, in pixels.
struct PaintedCell {
  uint16_t x0, y0, width, height;
};

class ScreenGlyphs : public ScreenFixture {
 protected:
  ScreenGlyphs() {
    for (uint16_t r = 0; r < 8; ++r) ctx.data.setByteAt(dv::font8x8, uint16_t(0x41 * 8 + r), kGlyphA8x8[r]);
    for (uint16_t r = 0; r < 14; ++r) ctx.data.setByteAt(dv::font8x14, uint16_t(0x41 * 14 + r), kGlyphA8x14[r]);
  }
  // Fills an area with `value` through the real pixel pair.
  void fill(uint16_t width, uint16_t height, uint8_t value) {
    for (uint16_t y = 0; y < height; ++y)
      for (uint16_t x = 0; x < width; ++x) writePixel(ctx, x, y, value);
  }
  // Checks that the cell shows the glyph in `fore` on `back` and that
  // everything else in the area still holds `untouched`.
  void expectGlyph(PaintedCell cell, const uint8_t* glyph, uint16_t glyphRows, uint8_t fore, uint8_t back,
                   uint8_t untouched, uint16_t areaWidth, uint16_t areaHeight) {
    for (uint16_t y = 0; y < areaHeight; ++y) {
      for (uint16_t x = 0; x < areaWidth; ++x) {
        bool inCell = x >= cell.x0 && x < cell.x0 + cell.width && y >= cell.y0 && y < cell.y0 + cell.height;
        uint8_t expected = untouched;
        if (inCell) {
          uint16_t i = uint16_t(x - cell.x0), r = uint16_t(y - cell.y0);
          bool dot = i < 8 && r < glyphRows && (glyph[r] & (0x80 >> i));
          expected = dot ? fore : back;
        }
        ASSERT_EQ(readPixel(ctx, x, y), expected) << "pixel (" << x << ", " << y << ")";
      }
    }
  }
};

TEST_F(ScreenGlyphs, HerculesCellIsNineDotsWideWithABackgroundNinthColumn) {
  enterMode(0x11, 80, false);  // always direct
  fill(40, 40, 1);
  writeCell(ctx, 2, 1, 'A');
  // Column 2, row 1: x 18..26, y 14..27; x 26 is background.
  expectGlyph({18, 14, 9, 14}, kGlyphA8x14, 14, 1, 0, 1, 40, 40);
}

TEST_F(ScreenGlyphs, CgaCellIsPaintedInTheMenuColours) {
  enterMode(4, 40);
  fill(32, 32, 3);
  writeCell(ctx, 1, 2, 'A');
  expectGlyph({8, 16, 8, 8}, kGlyphA8x8, 8, 2, 1, 3, 32, 32);
}

TEST_F(ScreenGlyphs, EgaCellOfFourteenLines) {
  FakeEga ega(m);
  ctx.set(dv::egaActive, 0);
  enterMode(0x10, 80);
  fill(24, 40, 9);
  writeCell(ctx, 1, 1, 'A');
  expectGlyph({8, 14, 8, 14}, kGlyphA8x14, 14, 15, 0, 9, 24, 40);
}

// With the BIOS's 8-line characters (43 rows) a 14-line glyph would reach
// six lines below its cell, outside the area the menu saves.
TEST_F(ScreenGlyphs, EgaCellOfEightLinesStaysInsideItsCell) {
  FakeEga ega(m);
  ctx.set(dv::egaActive, 1);
  pc::bda::biosData(m).set(pc::bda::kRowsMinusOne, 42);
  pc::bda::biosData(m).set(pc::bda::kCharHeight, 8);
  enterMode(0x10, 80);
  fill(24, 32, 9);
  writeCell(ctx, 1, 1, 'A');
  expectGlyph({8, 8, 8, 8}, kGlyphA8x8, 8, 15, 0, 9, 24, 32);
}

TEST_F(ScreenGlyphs, PainterWritesUprightWhileAccessIsTransposed) {
  enterMode(6, 80);
  fill(24, 24, 0);
  selectScreenAccess(ctx, true);
  writeCell(ctx, 1, 1, 'A');
  selectScreenAccess(ctx);
  expectGlyph({8, 8, 8, 8}, kGlyphA8x8, 8, 1, 0, 0, 24, 24);
}

TEST_F(ScreenCells, ModesThatAreNeverPrintedHaveNoCellRoutines) {
  FakeVideoBios bios(m);
  enterMode(9, 80);
  writeCell(ctx, 0, 0, 'A');
  readCell(ctx, 0, 0);
  EXPECT_TRUE(bios.calls.empty());
}

}  // namespace
}  // namespace dumpo::screen_test
