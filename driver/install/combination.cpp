#include "driver/install/combination.h"

#include "driver/install/messages.h"

namespace dumpo {

void checkCombination(InstallContext& ic) {
  const DriverContext& ctx = ic.ctx;
  bool mda = ctx.get(dv::mdaPresent) == 1;
  bool hgc = ctx.get(dv::herculesPresent) == 1;
  bool hgcPlus = ctx.get(dv::herculesPlusPresent) == 1;
  bool cga = ctx.get(dv::cgaPresent) == 1;
  bool ega = ctx.get(dv::egaPresent) == 1;
  bool egaMono = ctx.get(dv::egaMono) == 1;
  bool egaColour = ctx.get(dv::egaColour) == 1;
  int adapters = int(mda) + int(hgc) + int(cga) + int(ega);

  if (mda && hgc) fail(ic.dos, Error::InvalidAdapters);
  if (adapters > 2) fail(ic.dos, Error::InvalidAdapters);
  if (adapters == 0) fail(ic.dos, Error::NoAdapter);
  if ((mda || hgc) && egaMono) fail(ic.dos, Error::EgaConflict);
  if (cga && egaColour) fail(ic.dos, Error::EgaConflict);
  if (hgcPlus && ega) fail(ic.dos, Error::EgaConflict);
  if (ctx.get(dv::port) == 0) fail(ic.dos, Error::NoPort);
}

}  // namespace dumpo
