#include <gtest/gtest.h>

#include "driver/job/activation.h"
#include "platform/guest/bios_data.h"
#include "tests/driver/core_fixture.h"

namespace dumpo {
namespace {

using testing::DriverFixture;

// A driver copy whose jobs meet an unprintable mode at once (no menu),
// with the state seen from inside the job recorded.
struct Activation : DriverFixture {
  pc::FarPtr installedKeyboard;
  int installedKeyboardCalls = 0;
  int jobs = 0;
  uint8_t statusDuringJob = 0, busyDuringJob = 0;
  pc::FarPtr keyboardVectorDuringJob;
  int flagsDuringJob = -1;  // what the job leaves in 0040:0096

  explicit Activation(const BuildProfile& p = kProfile24H) : DriverFixture(p) {
    installedKeyboard = m.registerRomRoutine([this](pc::Regs&) { ++installedKeyboardCalls; });
    ctx.code.set(rv::oldKeyboardVector, installedKeyboard);
    ctx.code.set(rv::busy, 0);
    m.setVector(5, pc::FarPtr{p.printScreenEntry, ctx.code.segment()});
    m.setVector(9, pc::FarPtr{p.keyboardEntry, ctx.code.segment()});
    testing::fakeInterrupt(m, 0x10, [this](pc::Regs& r) {
      if (r.ah() != 0x0F) return;
      ++jobs;
      statusDuringJob = pc::bda::biosData(m).get(pc::bda::kPrintScreenStatus);
      busyDuringJob = ctx.code.get(rv::busy);
      keyboardVectorDuringJob = m.vector(9);
      if (flagsDuringJob >= 0) pc::bda::biosData(m).set(pc::bda::kKeyboardFlags3, uint8_t(flagsDuringJob));
      r.setAl(0x13);
    });
    ctx.set(dv::savedKeyboard, 0);
  }
};

TEST(CoreActivation, PrintScreenRunsOneJobAndLeavesTheResult) {
  Activation f;
  pc::Regs r;
  r.ss = 0x1234;
  r.sp = 0x5678;
  r.ax = 0xABCD;
  f.m.intr(5, r);
  EXPECT_EQ(f.jobs, 1);
  EXPECT_EQ(f.statusDuringJob, 1);
  EXPECT_EQ(f.busyDuringJob, 1);
  EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPrintScreenStatus), 0xFF);
  EXPECT_EQ(f.ctx.code.get(rv::busy), 0);
  EXPECT_EQ(f.ctx.code.get(rv::callerStackSegment), 0x1234);
  EXPECT_EQ(f.ctx.code.get(rv::callerStackPointer), 0x5678);
  EXPECT_EQ(r.ax, 0xABCD) << "registers preserved";
}

TEST(CoreActivation, NoJobWhileBusyNorBeforeInstallationEnds) {
  Activation f;
  f.ctx.code.set(rv::busy, 1);
  pc::bda::biosData(f.m).set(pc::bda::kPrintScreenStatus, 0x00);
  pc::bda::biosData(f.m).set(pc::bda::kShiftState, 0x03);
  pc::Regs r;
  f.m.intr(5, r);
  f.m.intr(9, r);
  EXPECT_EQ(f.jobs, 0);
  EXPECT_EQ(f.installedKeyboardCalls, 1) << "keys still reach the keyboard BIOS";
  EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPrintScreenStatus), 0x00);
  EXPECT_EQ(f.ctx.code.get(rv::busy), 1);
}

TEST(CoreActivation, HotKeyNeedsBothShiftKeys) {
  struct Case {
    uint8_t shiftState;
    int jobs;
  };
  // Bits: 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4.. lock states.
  for (Case c : {Case{0x00, 0}, Case{0x01, 0}, Case{0x02, 0}, Case{0x06, 0}, Case{0x05, 0}, Case{0x03, 1},
                 Case{0x07, 1}, Case{0xF3, 1}}) {
    Activation f;
    pc::bda::biosData(f.m).set(pc::bda::kShiftState, c.shiftState);
    pc::Regs r;
    f.m.intr(9, r);
    EXPECT_EQ(f.installedKeyboardCalls, 1);
    EXPECT_EQ(f.jobs, c.jobs) << "shift state " << int(c.shiftState);
    EXPECT_EQ(f.ctx.code.get(rv::busy), 0);
  }
}

TEST(CoreActivation, SavedKeyboardSwapsTheKeyboardVectorForTheJob) {
  for (uint8_t saved : std::initializer_list<uint8_t>{0, 1}) {
    Activation f;
    f.ctx.set(dv::savedKeyboard, saved);
    pc::FarPtr foreign = f.m.registerRomRoutine([](pc::Regs&) {});
    f.m.setVector(9, foreign);
    // Bit 4 changes during the job; the other bits keep what the job left.
    pc::bda::biosData(f.m).set(pc::bda::kKeyboardFlags3, 0x10);
    f.flagsDuringJob = 0x03;
    pc::Regs r;
    f.m.intr(5, r);
    ASSERT_EQ(f.jobs, 1);
    EXPECT_EQ(f.keyboardVectorDuringJob, saved ? f.installedKeyboard : foreign);
    EXPECT_EQ(f.m.vector(9), foreign) << "back in the chain";
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kKeyboardFlags3), saved ? 0x13 : 0x03);
    if (saved) {
      EXPECT_EQ(f.ctx.code.get(rv::jobKeyboardVector), foreign);
    }
    EXPECT_EQ(f.ctx.get(dv::savedKeyboardFlags), 0x10);
  }
}

}  // namespace
}  // namespace dumpo
