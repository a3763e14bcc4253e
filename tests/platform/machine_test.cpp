#include "platform/machine.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Machine, InterruptCallsTheRoutineWhereTheVectorPoints) {
  Machine m;
  int calls = 0;
  m.registerRoutine(FarPtr{0x0100, 0x1234}, [&](Regs& r) {
    ++calls;
    r.ax = 0x4242;
  });
  m.setVector(0x60, FarPtr{0x0100, 0x1234});
  Regs r;
  m.intr(0x60, r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.ax, 0x4242);
  EXPECT_EQ(m.read16(0, 0x60 * 4), 0x0100);
  EXPECT_EQ(m.read16(0, 0x60 * 4 + 2), 0x1234);
}

TEST(Machine, AHandlerChainsToTheVectorItSaved) {
  Machine m;
  std::string order;
  m.registerRoutine(FarPtr{0, 0x2000}, [&](Regs&) { order += "old "; });
  m.setVector(0x61, FarPtr{0, 0x2000});
  FarPtr saved = m.vector(0x61);
  m.registerRoutine(FarPtr{0, 0x3000}, [&, saved](Regs& r) {
    order += "new ";
    m.callInterruptRoutine(saved, r);
  });
  m.setVector(0x61, FarPtr{0, 0x3000});
  Regs r;
  m.intr(0x61, r);
  EXPECT_EQ(order, "new old ");
}

TEST(Machine, AVectorWhereNoRoutineStandsIsAFatalErrorOfThePc) {
  Machine m;
  m.setVector(0x62, FarPtr{0x0010, 0x5000});
  Regs r;
  try {
    m.intr(0x62, r);
    FAIL() << "no error";
  } catch (const PcFatal& e) {
    EXPECT_STREQ(e.what(), "interrupt 62h leads to 5000:0010, where no routine stands");
  }
}

TEST(Machine, FreeingAnAreaUnregistersItsRoutines) {
  Machine m;
  m.registerRoutine(FarPtr{0x10, 0x1000}, [](Regs&) {});
  m.registerRoutine(FarPtr{0x10, 0x2000}, [](Regs&) {});
  m.unregisterRoutinesIn(0x10000, 0x20000);
  EXPECT_FALSE(m.hasRoutine(FarPtr{0x10, 0x1000}));
  EXPECT_TRUE(m.hasRoutine(FarPtr{0x10, 0x2000}));
}

TEST(Machine, TimerInterruptsFallDueWhileTheCpuWorksWithInterruptsEnabled) {
  Machine m;
  int ticks = 0;
  m.registerRoutine(FarPtr{0, 0xF100}, [&](Regs&) {
    ++ticks;
    m.out(0x20, 0x20);
  });
  m.setVector(8, FarPtr{0, 0xF100});
  m.burn(kTimerPeriod * 10 + 1);
  EXPECT_EQ(ticks, 10);
  m.cli();
  m.burn(kTimerPeriod * 5);
  EXPECT_EQ(ticks, 10);  // no window while interrupts are disabled
  m.sti();
  m.interruptWindow();
  EXPECT_EQ(ticks, 11);  // one latched request; the rest are lost
}

TEST(Machine, ARoutineRunsWithInterruptsDisabledAndTheFlagComesBack) {
  Machine m;
  bool enabledInside = true;
  m.registerRoutine(FarPtr{0, 0x4000}, [&](Regs&) { enabledInside = m.interruptsEnabled(); });
  m.setVector(0x63, FarPtr{0, 0x4000});
  Regs r;
  m.intr(0x63, r);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(m.interruptsEnabled());
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// A program that frees the memory its own routine stands in (a removal
// running inside an interrupt) finishes the routine safely, and the
// routine is gone afterwards.
TEST(Machine, ARoutineThatUnregistersItselfFinishesSafely) {
  Machine m;
  std::string trace;
  auto text = std::make_shared<std::string>("still here");
  m.registerRoutine(FarPtr{0, 0x5000}, [&m, &trace, text](Regs&) {
    m.unregisterRoutinesIn(0x50000, 0x50010);
    m.registerRoutine(FarPtr{0, 0x5000}, [](Regs&) {});  // and something else moves in
    m.unregisterRoutinesIn(0x50000, 0x50010);
    trace = *text;  // the captures of the running routine are intact
  });
  m.setVector(0x64, FarPtr{0, 0x5000});
  Regs r;
  m.intr(0x64, r);
  EXPECT_EQ(trace, "still here");
  EXPECT_FALSE(m.hasRoutine(FarPtr{0, 0x5000}));
  EXPECT_THROW(m.intr(0x64, r), PcFatal);
}

}  // namespace
}  // namespace pc
