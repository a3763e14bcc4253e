// Every code point of both character sets has a glyph of its own; only
// the three blanks of code page 437 (00h, 20h and FFh, the no-break space)
// are empty.
#include <map>
#include <vector>

#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using CharacterSetGlyphs = ScreenFixture;

bool isBlankCode(int code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

TEST_F(CharacterSetGlyphs, EveryCodePointHasItsOwnGlyphAndTheBlanksAreEmpty) {
  struct Set {
    Area area;
    uint16_t rows;
  };
  for (Set set : {Set{dv::font8x8, 8}, Set{dv::font8x14, 14}}) {
    std::map<std::vector<uint8_t>, int> firstCodeOf;
    for (int code = 0; code < 256; ++code) {
      std::vector<uint8_t> glyph;
      for (uint16_t r = 0; r < set.rows; ++r) glyph.push_back(ctx.data.byteAt(set.area, uint16_t(code * set.rows + r)));
      bool empty = glyph == std::vector<uint8_t>(set.rows, 0);
      if (isBlankCode(code)) {
        EXPECT_TRUE(empty) << set.rows << " rows: code " << std::hex << code << " is a blank";
        continue;
      }
      EXPECT_FALSE(empty) << set.rows << " rows: code " << std::hex << code << " has no dots";
      auto [it, fresh] = firstCodeOf.emplace(glyph, code);
      EXPECT_TRUE(fresh) << set.rows << " rows: code " << std::hex << code << " looks like " << it->second;
    }
  }
}

}  // namespace
}  // namespace dumpo::screen_test
