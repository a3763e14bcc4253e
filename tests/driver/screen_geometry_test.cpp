// The per-mode set-up: CGA palette rows, menu colours, EGA mode register,
// rows and cell size, and the menu position.
#include "driver/screen/geometry.h"

#include "platform/guest/bios_data.h"
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using ScreenGeometry = ScreenFixture;

struct PaletteCase {
  uint8_t mode;
  uint8_t modeSelect;  // 0040:0065
  uint8_t palette;     // 0040:0066
  uint8_t row;
  std::array<uint8_t, 4> colours;
};

TEST_F(ScreenGeometry, CgaPaletteRowFollowsTheBiosPaletteAndModeSelect) {
  const PaletteCase cases[] = {
      {4, 0x2A, 0x30, 3, {0, 11, 13, 15}},   // palette 1, intensified
      {5, 0x2E, 0x21, 6, {1, 3, 4, 7}},      // burst off, palette 1, background 1
      {4, 0x2A, 0x00, 0, {0, 2, 4, 6}},
      {4, 0x2A, 0x1E, 1, {14, 10, 12, 14}},  // background follows colour select
      {5, 0x2E, 0x37, 7, {7, 11, 12, 15}},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "palette " << int(c.palette) << " mode select " << int(c.modeSelect));
    biosByte(pc::bda::kModeSelect, c.modeSelect);
    biosByte(pc::bda::kPaletteByte, c.palette);
    enterMode(c.mode, 40);
    EXPECT_EQ(ctx.get(dv::colourSelect), c.palette & 0x0F);
    EXPECT_EQ(ctx.get(dv::cgaPaletteIndex), c.row);
    for (uint16_t v = 0; v < 4; ++v) {
      EXPECT_EQ(ctx.data.byteAt(dv::cgaPaletteTable, uint16_t(c.row * 4 + v)), c.colours[v]) << "value " << v;
    }
    // Every row's background is the colour select.
    for (uint16_t row = 0; row < 8; ++row) {
      EXPECT_EQ(ctx.data.byteAt(dv::cgaPaletteTable, uint16_t(row * 4)), c.palette & 0x0F) << "row " << row;
    }
  }
}

TEST_F(ScreenGeometry, CgaPaletteTableHoldsTheFixedColoursOfEveryRow) {
  const std::array<std::array<uint8_t, 3>, 8> fixed{{
      {2, 4, 6}, {10, 12, 14}, {3, 5, 7}, {11, 13, 15}, {3, 4, 7}, {11, 12, 15}, {3, 4, 7}, {11, 12, 15},
  }};
  for (uint16_t row = 0; row < 8; ++row) {
    EXPECT_EQ(ctx.data.byteAt(dv::cgaPaletteTable, uint16_t(row * 4)), 0) << "row " << row;
    for (uint16_t v = 1; v < 4; ++v) {
      EXPECT_EQ(ctx.data.byteAt(dv::cgaPaletteTable, uint16_t(row * 4 + v)), fixed[row][v - 1])
          << "row " << row << " value " << v;
    }
  }
}

struct MenuColourCase {
  uint8_t mode;
  uint8_t palette;
  uint8_t attribute, back, fore;
};

TEST_F(ScreenGeometry, MenuColoursStandOutAgainstTheBackground) {
  const MenuColourCase cases[] = {
      {4, 0x02, 2, 1, 2},  // green background: colour 2
      {4, 0x04, 1, 1, 2},  // red background: colour 1
      {5, 0x01, 1, 1, 2},  // blue background
      {5, 0x0D, 1, 1, 2},  // light magenta: AND 7 is 5
      {4, 0x0B, 2, 1, 2},  // light cyan: AND 7 is 3
      {6, 0x0F, 15, 0, 15},
      {3, 0x30, 15, 0, 15},
      {0x10, 0x00, 15, 0, 15},
      {0x11, 0x02, 15, 0, 15},
  };
  for (const MenuColourCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " palette " << int(c.palette));
    biosByte(pc::bda::kPaletteByte, c.palette);
    enterMode(c.mode, 80);
    EXPECT_EQ(ctx.get(dv::menuAttribute), c.attribute);
    EXPECT_EQ(ctx.get(dv::menuBackColour), c.back);
    EXPECT_EQ(ctx.get(dv::menuForeColour), c.fore);
  }
}

// Records writes to the EGA graphics controller.
struct GraphicsControllerLog : pc::PortDevice {
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  uint8_t in(uint16_t) override { return 0xFF; }
  void out(uint16_t port, uint8_t value) override { writes.emplace_back(port, value); }
};

struct ModeRegisterCase {
  uint8_t mode;
  uint8_t egaInfo;  // 0040:0087, bits 5-6 memory size
  int expected;     // -1: the controller is left alone
};

TEST_F(ScreenGeometry, EgaModeRegisterAsksForOddEvenOnlyWith64KbIn350LineModes) {
  const ModeRegisterCase cases[] = {
      {0x10, 0x00, 0x10}, {0x0F, 0x00, 0x10},  // 64 KB
      {0x10, 0x20, 0x00}, {0x10, 0x60, 0x00}, {0x0F, 0x40, 0x00},
      {0x0D, 0x00, 0x00}, {0x0E, 0x00, 0x00},
      {0x03, 0x00, -1},   {0x06, 0x00, -1},    {0x11, 0x00, -1},
  };
  for (const ModeRegisterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " info " << int(c.egaInfo));
    GraphicsControllerLog log;
    m.mapPorts(0x3CE, 0x3CF, &log);
    biosByte(pc::bda::kEgaInfo, c.egaInfo);
    enterMode(c.mode, 80);
    m.mapPorts(0x3CE, 0x3CF, nullptr);
    if (c.expected < 0) {
      EXPECT_TRUE(log.writes.empty());
    } else {
      std::vector<std::pair<uint16_t, uint8_t>> expected{{0x3CE, 5}, {0x3CF, uint8_t(c.expected)}};
      EXPECT_EQ(log.writes, expected);
    }
  }
}

struct GeometryCase {
  uint8_t mode;
  bool egaActive;
  uint8_t columns;
  uint8_t rows;
  uint16_t cellWidth, cellHeight;
  uint16_t boxLeft, boxTop;
};

TEST_F(ScreenGeometry, RowsCellSizeAndMenuPosition) {
  // BIOS: 43 rows (42 in 0040:0084) of 8-line characters.
  biosByte(pc::bda::kRowsMinusOne, 42);
  biosWord(pc::bda::kCharHeight, 8);
  const GeometryCase cases[] = {
      {3, false, 80, 25, 8, 8, 28, 9},
      {1, false, 40, 25, 8, 8, 8, 9},
      {3, true, 80, 25, 8, 8, 28, 9},       // EGA text mode keeps the table's rows
      {7, false, 80, 25, 9, 14, 28, 9},
      {0x10, true, 80, 43, 8, 8, 28, 18},   // EGA graphics: rows and height from the BIOS
      {0x0D, true, 40, 43, 8, 8, 8, 18},
      {0x10, false, 80, 25, 8, 14, 28, 9},  // EGA not active: the table
      {0x0F, false, 80, 25, 8, 14, 28, 9},
      {0x11, false, 80, 25, 9, 14, 28, 9},
      {0x12, true, 80, 25, 9, 14, 28, 9},   // Hercules is no EGA mode
      {4, false, 40, 25, 8, 8, 8, 9},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " egaActive " << c.egaActive);
    ctx.set(dv::egaActive, c.egaActive ? 1 : 0);
    enterMode(c.mode, c.columns);
    EXPECT_EQ(ctx.get(dv::columns), c.columns);
    EXPECT_EQ(ctx.get(dv::rows), c.rows);
    EXPECT_EQ(ctx.get(dv::cellWidth), c.cellWidth);
    EXPECT_EQ(ctx.get(dv::cellHeight), c.cellHeight);
    EXPECT_EQ(ctx.get(dv::boxLeft), c.boxLeft);
    EXPECT_EQ(ctx.get(dv::boxTop), c.boxTop);
  }
}

TEST_F(ScreenGeometry, ColumnsComeFromTheLowByteOfTheBiosWord) {
  ctx.set(dv::mode, 3);
  biosWord(pc::bda::kColumns, 0x0150);
  deriveGeometry(ctx);
  EXPECT_EQ(ctx.get(dv::columns), 0x50);
}

TEST_F(ScreenGeometry, SetUpSelectsTheScreenAccessOfTheMode) {
  ctx.set(dv::pixelPair, 0xEE);
  enterMode(4, 40);
  EXPECT_NE(ctx.get(dv::pixelPair), 0xEE);
  EXPECT_EQ(ctx.get(dv::transposed), 0);
}

}  // namespace
}  // namespace dumpo::screen_test
