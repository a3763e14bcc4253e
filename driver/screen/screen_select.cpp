// Choosing the pixel and cell pairs of the current mode.
#include "driver/screen/access.h"
#include "driver/screen/mode_tables.h"

namespace dumpo {

// Direct access when the user asked for it; Hercules graphics always,
// since the BIOS knows nothing of it.
void selectScreenAccess(const DriverContext& ctx, bool transposed) {
  uint8_t mode = ctx.get(dv::mode);
  bool direct = ctx.get(dv::directScreen) == 1 || isHerculesGraphicsMode(mode);
  uint8_t pixels = kNoPixels;
  uint8_t cells = kNoCells;
  if (!direct) {
    pixels = kBiosPixels;
    cells = kBiosCells;
  } else if (mode < kModeCount) {
    pixels = kDirectPixelTable[mode];
    cells = kDirectCellTable[mode];
  }
  ctx.set(dv::realPixelPair, pixels);
  ctx.set(dv::pixelPair, transposed ? uint8_t(pixels | kTransposedPair) : pixels);
  ctx.set(dv::transposed, transposed ? 1 : 0);
  ctx.set(dv::cellPair, cells);
}

}  // namespace dumpo
