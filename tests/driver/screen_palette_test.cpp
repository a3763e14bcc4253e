// EGA palette values: where the driver finds them and the colour numbers
// they stand for.
#include "platform/guest/bios_data.h"
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using ScreenPalette = ScreenFixture;

// A save-pointer table at 2000:0000 whose dynamic save area is 2000:0100.
void installSaveArea(pc::Machine& m, bool withSaveArea) {
  pc::bda::biosData(m).set(pc::bda::kEgaSavePointer, pc::FarPtr{0x0000, 0x2000});
  m.writeFar(0x2000, 0x0004, withSaveArea ? pc::FarPtr{0x0100, 0x2000} : pc::FarPtr{});
}

TEST_F(ScreenPalette, PaletteComesFromTheBiosDynamicSaveArea) {
  ctx.set(dv::egaColour, 1);
  installSaveArea(m, true);
  for (uint16_t i = 0; i < 17; ++i) m.write8(0x2000, uint16_t(0x100 + i), uint8_t(0x30 + i));
  auto palette = readEgaPalette(ctx);
  ASSERT_TRUE(palette.has_value());
  for (uint16_t i = 0; i < 16; ++i) EXPECT_EQ((*palette)[i], 0x30 + i);
}

struct NoPaletteCase {
  const char* what;
  bool egaColour, pointer, saveArea, filled;
};

TEST_F(ScreenPalette, NoPaletteWithoutAColourEgaAndAFilledSaveArea) {
  const NoPaletteCase cases[] = {
      {"monochrome EGA", false, true, true, true},
      {"no save pointer", true, false, true, true},
      {"no dynamic save area", true, true, false, true},
      {"save area never written", true, true, true, false},
  };
  for (const NoPaletteCase& c : cases) {
    SCOPED_TRACE(c.what);
    ctx.set(dv::egaColour, c.egaColour ? 1 : 0);
    installSaveArea(m, c.saveArea);
    if (!c.pointer) pc::bda::biosData(m).set(pc::bda::kEgaSavePointer, pc::FarPtr{});
    for (uint16_t i = 0; i < 16; ++i) m.write8(0x2000, uint16_t(0x100 + i), 0);
    if (c.filled) m.write8(0x2000, 0x10F, 0x3F);
    EXPECT_FALSE(readEgaPalette(ctx).has_value());
  }
}

TEST_F(ScreenPalette, OneNonZeroRegisterIsEnough) {
  ctx.set(dv::egaColour, 1);
  installSaveArea(m, true);
  for (uint16_t i = 0; i < 16; ++i) m.write8(0x2000, uint16_t(0x100 + i), 0);
  m.write8(0x2000, 0x10F, 0x3F);
  m.write8(0x2000, 0x110, 0x22);  // overscan, not a colour register
  auto palette = readEgaPalette(ctx);
  ASSERT_TRUE(palette.has_value());
  EXPECT_EQ((*palette)[15], 0x3F);
}

struct ColourCase {
  uint8_t value;
  bool sixtyFour;
  ColourForm form;
  uint8_t number;
};

TEST_F(ScreenPalette, ColourNumberOfAPaletteValue) {
  const ColourCase cases[] = {
      // 16-colour palette: blue, green, red in bits 0-2, intensity in bit 4.
      {0x00, false, ColourForm::Sixteen, 0},   {0x07, false, ColourForm::Sixteen, 7},
      {0x10, false, ColourForm::Sixteen, 8},   {0x17, false, ColourForm::Sixteen, 15},
      {0x3F, false, ColourForm::Sixteen, 15},  {0x0B, false, ColourForm::Graphic64, 3},
      // 64-colour display, folded to 16 for text.
      {0x14, true, ColourForm::Sixteen, 6},    {0x06, true, ColourForm::Sixteen, 6},
      {0x3F, true, ColourForm::Sixteen, 15},   {0x38, true, ColourForm::Sixteen, 8},
      {0x39, true, ColourForm::Sixteen, 9},    {0x1F, true, ColourForm::Sixteen, 7},
      {0x2A, true, ColourForm::Sixteen, 2},
      // 64-colour display, graphic colour map: the value itself.
      {0x14, true, ColourForm::Graphic64, 0x14}, {0x3F, true, ColourForm::Graphic64, 0x3F},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(egaColourNumber(c.value, c.sixtyFour, c.form), c.number)
        << "value " << int(c.value) << " sixtyFour " << c.sixtyFour << " form " << int(c.form);
  }
}

TEST_F(ScreenPalette, SixtyFourColoursOnlyInTheModesWithSixBitPalettes) {
  const std::pair<uint8_t, bool> modes[] = {{0, true}, {3, true}, {0x10, true}, {4, false}, {7, false}, {0x0E, false}, {0x0F, false}};
  for (auto [mode, expected] : modes) {
    ctx.set(dv::mode, mode);
    ctx.set(dv::ega64Colours, 1);
    EXPECT_EQ(sixtyFourColourMode(ctx), expected) << "mode " << int(mode);
    ctx.set(dv::ega64Colours, 0);
    EXPECT_FALSE(sixtyFourColourMode(ctx)) << "mode " << int(mode);
  }
}

}  // namespace
}  // namespace dumpo::screen_test
