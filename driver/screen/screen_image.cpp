// The screen subsystem's part of the driver image: the CGA palette table
// and the two character sets.
#include "driver/screen/cga_palette.h"
#include "driver/screen/geometry.h"

namespace dumpo {

void loadImageScreen(const DriverContext& ctx) {
  for (uint16_t row = 0; row < kCgaPaletteTable.size(); ++row) {
    for (uint16_t value = 0; value < 4; ++value) {
      ctx.data.setByteAt(dv::cgaPaletteTable, uint16_t(row * 4 + value), kCgaPaletteTable[row][value]);
    }
  }
}

}  // namespace dumpo
