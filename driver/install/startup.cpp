#include "driver/install/startup.h"

#include "driver/install/combination.h"
#include "driver/install/command_line.h"
#include "driver/install/ega_save_area.h"
#include "driver/install/messages.h"
#include "driver/install/removal.h"
#include "driver/install/residency.h"
#include "platform/guest/bios_calls.h"

namespace dumpo {

namespace {

constexpr uint16_t kPrefixEnvironment = 0x2C;
constexpr uint8_t kPrintScreenInterrupt = 5;
constexpr uint8_t kKeyboardInterrupt = 9;
constexpr uint8_t kKeyboardService = 0x16;
constexpr uint8_t kFontInterrupt = 0x1F;
constexpr uint8_t kExitDeclined = 1;
constexpr uint8_t kCaseBit = 0x20;
constexpr uint16_t kOwnStackTop = 0x0200;

void askUser(InstallContext& ic) {
  ic.dos.writeText(kStderr, ic.flags.remove ? kAskRemove : kAskInstall);
  for (;;) {
    pc::guest::BiosCaller keyboard(ic.dos.machine(), ic.dos.stack());
    uint8_t c = uint8_t(pc::guest::bios::readKey(keyboard).character & ~kCaseBit);
    if (c == 'J') {
      // No line feed: the next line is written over the question.
      ic.dos.writeText(kStderr, "Ja\r");
      return;
    }
    if (c == 'N') {
      writeLine(ic.dos, kStderr, "Nein");
      ic.dos.exit(kExitDeclined);
    }
  }
}

void reportHardware(InstallContext& ic) {
  const DriverContext& ctx = ic.ctx;
  if (ctx.get(dv::mdaPresent) == 1) report(ic.dos, Report::Mda);
  if (ctx.get(dv::herculesPresent) == 1) report(ic.dos, Report::Hercules);
  if (ctx.get(dv::cgaPresent) == 1) report(ic.dos, Report::Cga);
  if (ctx.get(dv::egaPresent) == 1) {
    if (ctx.get(dv::egaMono) == 1) {
      report(ic.dos, Report::EgaMono);
    } else {
      report(ic.dos, ctx.get(dv::ega64Colours) == 1 ? Report::Ega64 : Report::Ega16);
    }
  }
  constexpr Report kPortReports[] = {Report::Lpt1, Report::Lpt2, Report::Lpt3, Report::Com1, Report::Com2};
  uint8_t port = ctx.get(dv::port);
  if (port >= 1 && port <= 5) report(ic.dos, kPortReports[port - 1]);
}

void hookInterrupts(InstallContext& ic) {
  const DriverContext& ctx = ic.ctx;
  uint16_t cs = ctx.code.segment();
  ctx.code.set(rv::oldPrintScreenVector, ic.dos.getVector(kPrintScreenInterrupt));
  ctx.code.set(rv::oldKeyboardVector, ic.dos.getVector(kKeyboardInterrupt));
  ctx.code.set(rv::oldKeyboardServiceVector, ic.dos.getVector(kKeyboardService));
  ic.dos.setVector(kPrintScreenInterrupt, pc::FarPtr{ctx.profile.printScreenEntry, cs});
  ic.dos.setVector(kKeyboardInterrupt, pc::FarPtr{ctx.profile.keyboardEntry, cs});
}

void installFont(InstallContext& ic) {
  ic.ctx.code.set(rv::oldFontVector, ic.dos.getVector(kFontInterrupt));
  ic.dos.setVector(kFontInterrupt, upperFontHalf(ic.ctx));
  report(ic.dos, Report::FontInstalled);
}

}  // namespace

void startUp(InstallContext& ic) {
  const DriverContext& ctx = ic.ctx;
  ctx.code.set(rv::pspSegment, ic.psp);
  ctx.code.set(rv::environmentSegment, ctx.m.read16(ic.psp, kPrefixEnvironment));
  parseCommandLine(ic);
  if (ic.flags.ask) askUser(ic);
  writeLine(ic.dos, kStdout, kBanner);
  if (ic.flags.remove) removeResidentCopy(ic);
  if (!ic.flags.overlay && signatureAt(ctx.m, ic.dos.getVector(kPrintScreenInterrupt))) {
    fail(ic.dos, Error::AlreadyResident);
  }
  checkCombination(ic);
  reportHardware(ic);
  if (ctx.get(dv::egaPresent) == 1) installEgaSaveArea(ic);
  hookInterrupts(ic);
  if (ic.flags.graftabl) installFont(ic);
  ctx.code.set(rv::ownStackPointer, kOwnStackTop);
  ctx.code.set(rv::ownStackSegment, ctx.code.get(rv::stackSegment));
  // The handlers hooked above start no job before this point.
  ctx.m.cli();
  ctx.code.set(rv::busy, 0);
  ic.dos.keepResident(ctx.profile.keptParagraphs);
}

}  // namespace dumpo
