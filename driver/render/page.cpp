// Vertical centring of turned pictures.
#include "driver/render/page.h"

#include "driver/printer/commands.h"

namespace dumpo {

void centreVertically(const DriverContext& ctx, int bands) {
  if (ctx.get(dv::printMode) != 0 || (ctx.get(dv::jobFormFeed) & 0x02) == 0) return;
  int t = kPageBands - bands;
  if (t < 0) return;
  t = t / 2 - kTopOffsetBands;
  for (int i = 0; i < t; ++i) feed(ctx, kBandFeed);
}

}  // namespace dumpo
