// Activation: the print-screen and hot-key handlers, guarded by `busy`,
// and the activation body around one print job.
#include "driver/job/activation.h"

#include "driver/job/print_job.h"

namespace dumpo {

namespace {

constexpr uint8_t kKeyboardInterrupt = 9;
// Bit 4 of 0040:0096 is kept across a job that swaps the keyboard vector.
constexpr uint8_t kKeptKeyboardFlag = 0x10;

// Tests and sets `busy` with interrupts disabled; true when this caller
// may start a job.
bool claim(const SegmentView& code) {
  pc::Machine& m = code.machine();
  m.cli();
  bool wasBusy = code.get(rv::busy) != 0;
  code.set(rv::busy, 1);
  m.sti();
  return !wasBusy;
}

// Runs one activation on the driver's own stack, then gives the
// interrupted stack back and clears `busy`.
void runOnOwnStack(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg, const pc::Regs& caller) {
  DriverContext ctx = DriverContext::forCodeSegment(m, profile, codeSeg);
  ctx.code.set(rv::callerStackPointer, caller.sp);
  ctx.code.set(rv::callerStackSegment, caller.ss);
  activationBody(ctx);
  m.cli();
  ctx.code.set(rv::busy, 0);
}

}  // namespace

void printScreenHandler(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg, pc::Regs& regs) {
  SegmentView code(m, codeSeg);
  if (!claim(code)) return;
  runOnOwnStack(m, profile, codeSeg, regs);
}

void keyboardHandler(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg, pc::Regs& regs) {
  SegmentView code(m, codeSeg);
  pc::Regs chained = regs;
  m.callInterruptRoutine(code.get(rv::oldKeyboardVector), chained);
  m.cli();
  if (code.get(rv::busy) != 0) return;
  uint8_t mask = code.get(rv::hotKeyMask);
  if ((pc::bda::biosData(m).get(pc::bda::kShiftState) & mask) != mask) return;
  code.set(rv::busy, 1);
  m.sti();
  runOnOwnStack(m, profile, codeSeg, regs);
}

void activationBody(const DriverContext& ctx) {
  pc::Machine& m = ctx.m;
  m.cli();
  bool swapKeyboard = ctx.get(dv::savedKeyboard) == 1;
  if (swapKeyboard) {
    ctx.code.set(rv::jobKeyboardVector, m.vector(kKeyboardInterrupt));
    m.setVector(kKeyboardInterrupt, ctx.code.get(rv::oldKeyboardVector));
  }
  SegmentView bios = ctx.biosData();
  ctx.set(dv::savedKeyboardFlags, bios.get(pc::bda::kKeyboardFlags3));
  bios.set(pc::bda::kPrintScreenStatus, 1);
  m.sti();
  uint8_t result = runPrintJob(ctx);
  m.cli();
  bios.set(pc::bda::kPrintScreenStatus, result);
  if (swapKeyboard) {
    uint8_t flags = bios.get(pc::bda::kKeyboardFlags3);
    flags = uint8_t((flags & ~kKeptKeyboardFlag) | (ctx.get(dv::savedKeyboardFlags) & kKeptKeyboardFlag));
    bios.set(pc::bda::kKeyboardFlags3, flags);
    m.setVector(kKeyboardInterrupt, ctx.code.get(rv::jobKeyboardVector));
  }
  m.sti();
}

void registerHandlers(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg) {
  const BuildProfile* p = &profile;
  m.registerRoutine(pc::FarPtr{profile.printScreenEntry, codeSeg},
                    [&m, p, codeSeg](pc::Regs& r) { printScreenHandler(m, *p, codeSeg, r); });
  m.registerRoutine(pc::FarPtr{profile.keyboardEntry, codeSeg},
                    [&m, p, codeSeg](pc::Regs& r) { keyboardHandler(m, *p, codeSeg, r); });
}

}  // namespace dumpo
