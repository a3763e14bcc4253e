#include "driver/install/removal.h"

#include "driver/install/ega_save_area.h"
#include "driver/install/messages.h"
#include "driver/install/residency.h"

namespace dumpo {

namespace {

constexpr uint8_t kPrintScreenInterrupt = 5;
constexpr uint8_t kKeyboardInterrupt = 9;
constexpr uint8_t kFontInterrupt = 0x1F;
constexpr uint16_t kUpperHalfOffset = 128 * 8;

// Both vectors must lead to the handlers as this build places them: an
// interrupt hooked after the copy, or a copy of a build that places its
// handlers elsewhere, cannot be taken out.
bool handlersInPlace(const InstallContext& ic, pc::FarPtr printScreen, pc::FarPtr keyboard) {
  const BuildProfile& p = ic.ctx.profile;
  return printScreen.offset == p.printScreenEntry && keyboard.segment == printScreen.segment &&
         keyboard.offset == p.keyboardEntry;
}

}  // namespace

pc::FarPtr upperFontHalf(const DriverContext& ctx) {
  return pc::FarPtr{uint16_t(dv::font8x8.offset + kUpperHalfOffset), ctx.data.segment()};
}

void removeResidentCopy(InstallContext& ic) {
  const pc::guest::DosClient& dos = ic.dos;
  pc::Machine& m = ic.ctx.m;
  pc::FarPtr printScreen = dos.getVector(kPrintScreenInterrupt);
  if (!signatureAt(m, printScreen)) fail(dos, Error::NotResident);
  if (!handlersInPlace(ic, printScreen, dos.getVector(kKeyboardInterrupt))) fail(dos, Error::CannotRemove);
  DriverContext resident = DriverContext::forCodeSegment(m, ic.ctx.profile, printScreen.segment);
  EgaRemoval ega = egaRemovalCheck(resident);
  if (ega == EgaRemoval::Refuse) fail(dos, Error::CannotRemove);

  // Every test passed: from here on the copy is taken out.
  if (ega == EgaRemoval::Restore) {
    restoreEgaSavePointer(resident);
    report(dos, Report::PaletteRemoved);
  }
  dos.setVector(kPrintScreenInterrupt, resident.code.get(rv::oldPrintScreenVector));
  dos.setVector(kKeyboardInterrupt, resident.code.get(rv::oldKeyboardVector));
  if (dos.getVector(kFontInterrupt) == upperFontHalf(resident)) {
    dos.setVector(kFontInterrupt, resident.code.get(rv::oldFontVector));
    report(dos, Report::FontRemoved);
  }
  dos.freeMemory(resident.code.get(rv::environmentSegment));
  dos.freeMemory(resident.code.get(rv::pspSegment));
  report(dos, Report::Removed);
  dos.exit(0);
}

}  // namespace dumpo
