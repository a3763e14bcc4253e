// The character sets in the driver's resident data.
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using ScreenCharacterSets = ScreenFixture;

struct GlyphCase {
  Area set;
  uint16_t rows;
  uint8_t character;
  std::vector<uint8_t> bytes;
};

TEST_F(ScreenCharacterSets, GlyphsStandInTheResidentDataRowByRow) {
  const GlyphCase cases[] = {
      {dv::font8x8, 8, 0x41, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
      {dv::font8x8, 8, 0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {dv::font8x8, 8, 0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
      {dv::font8x14, 14, 0x41, {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00}},
      {dv::font8x14, 14, 0xDB, std::vector<uint8_t>(14, 0xFF)},
  };
  for (const GlyphCase& c : cases) {
    std::vector<uint8_t> stored;
    for (uint16_t r = 0; r < c.rows; ++r) stored.push_back(ctx.data.byteAt(c.set, uint16_t(c.character * c.rows + r)));
    EXPECT_EQ(stored, c.bytes) << c.rows << " rows, character " << int(c.character);
  }
}

// Interrupt vector 1Fh points at the upper half of the 8 x 8 set: the
// glyphs 80h-FFh that the BIOS draws in CGA graphics modes.
TEST_F(ScreenCharacterSets, UpperHalfOfTheSmallSetBeginsWithCharacter80h) {
  ASSERT_EQ(dv::font8x8.size, 2048);
  ASSERT_EQ(dv::font8x14.size, 3584);
  // Ç: a C with a cedilla below the base line.
  uint16_t upper = uint16_t(dv::font8x8.offset + 1024);
  bool drawn = false;
  for (uint16_t r = 0; r < 8; ++r) drawn = drawn || ctx.data.byteAt(uint16_t(upper + r)) != 0;
  EXPECT_TRUE(drawn);
  EXPECT_EQ(ctx.data.byteAt(uint16_t(upper + 8 * (0xDB - 0x80))), 0xFF);
}

}  // namespace
}  // namespace dumpo::screen_test
