#include "driver/screen/character_sets.h"

namespace dumpo {

namespace {

constexpr uint8_t kGlyphs8x8[] = {
#include "fonts/cp437_8x8.inc"
};
constexpr uint8_t kGlyphs8x14[] = {
#include "fonts/cp437_8x14.inc"
};
static_assert(sizeof kGlyphs8x8 == 256 * 8, "the 8 x 8 set holds 256 glyphs");
static_assert(sizeof kGlyphs8x14 == 256 * 14, "the 8 x 14 set holds 256 glyphs");

}  // namespace

constexpr std::array<uint8_t, 256 * 8> kCharacterSet8x8 = std::to_array(kGlyphs8x8);
constexpr std::array<uint8_t, 256 * 14> kCharacterSet8x14 = std::to_array(kGlyphs8x14);

}  // namespace dumpo
