// The screen subsystem's part of the driver image: the CGA palette table
// and the two character sets.
#include "driver/screen/cga_palette.h"
#include "driver/screen/character_sets.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

template <size_t N>
void copyInto(const DriverContext& ctx, Area area, const std::array<uint8_t, N>& bytes) {
  static_assert(N <= 0xFFFF);
  for (uint16_t i = 0; i < N && i < area.size; ++i) ctx.data.setByteAt(area, i, bytes[i]);
}

}  // namespace

void loadImageScreen(const DriverContext& ctx) {
  for (uint16_t row = 0; row < kCgaPaletteTable.size(); ++row) {
    for (uint16_t value = 0; value < 4; ++value) {
      ctx.data.setByteAt(dv::cgaPaletteTable, uint16_t(row * 4 + value), kCgaPaletteTable[row][value]);
    }
  }
  static_assert(sizeof(kCharacterSet8x8) == 2048 && sizeof(kCharacterSet8x14) == 3584);
  copyInto(ctx, dv::font8x8, kCharacterSet8x8);
  copyInto(ctx, dv::font8x14, kCharacterSet8x14);
}

}  // namespace dumpo
