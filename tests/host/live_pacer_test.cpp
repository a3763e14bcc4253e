#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host/live/live_clock.h"
#include "host/live/live_keyboard.h"
#include "host/live/live_pacer.h"
#include "host/pc_runner.h"
#include "platform/bios/bios.h"
#include "tests/host/live_fixture.h"

namespace host::live {
namespace {

struct FakeClock : fixture::FakeClock {
  FakeClock() : fixture::FakeClock(5000) {}
};

// A PC of BIOS data, timer and keyboard, paced by a fake clock.
struct PacedPc {
  pc::Machine m;
  pc::TimerBios timer{m};
  pc::Keyboard keyboard{m};
  FakeClock clock;
  std::unique_ptr<PcRunner> runner = std::make_unique<PcRunner>();
  std::unique_ptr<LivePacer> pacer;
  std::optional<uint16_t> keyRead;

  explicit PacedPc(PaceLimits limits = {}) {
    pc::powerOnBiosData(m, 0x0020, 3, 2);
    timer.powerOn(0);
    keyboard.powerOn();
    pacer = std::make_unique<LivePacer>(m, keyboard, *runner, clock, limits);
  }
  ~PacedPc() { runner.reset(); }  // unwinds a waiting program before the pacer goes

  // Paces in steps of `stepMs` until `ms` of wall time have passed.
  PaceReport paceFor(uint64_t ms, uint64_t stepMs) {
    PaceReport last;
    for (uint64_t t = 0; t < ms; t += stepMs) {
      clock.ms += stepMs;
      last = pacer->pace();
    }
    return last;
  }
  void startKeyRead() {
    pacer->run(
        [this] {
          pc::Regs r;
          r.setAh(0x00);
          m.intr(0x16, r);
          keyRead = r.ax;
        },
        "read a key");
  }
  // A program that computes for `ms` of virtual time, 1 ms at a time.
  void startComputing(uint64_t ms, bool interruptsOff) {
    pacer->run(
        [this, ms, interruptsOff] {
          if (interruptsOff) m.cli();
          for (uint64_t i = 0; i < ms; ++i) m.burn(unitsOfMs(1));
        },
        "compute");
  }
};

struct TickCase {
  const char* name;
  bool waitingForKey;
  uint64_t stepMs;
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class LivePacingTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(LivePacingTicks, OneSecondOfWallClockGives18Or19TimerTicks) {
  PacedPc pc;
  if (GetParam().waitingForKey) pc.startKeyRead();
  PaceReport last = pc.paceFor(1000, GetParam().stepMs);
  uint32_t ticks = pc.timer.tickCount();
  EXPECT_GE(ticks, 18u);
  EXPECT_LE(ticks, 19u);
  EXPECT_EQ(last.activity, GetParam().waitingForKey ? PcActivity::WaitingForKey : PcActivity::Idle);
  EXPECT_FALSE(last.behind);
  EXPECT_LE(last.sleepMs, 55u) << "until the next tick at most";
  EXPECT_LE(pc.m.now(), unitsOfMs(1000));
}

INSTANTIATE_TEST_SUITE_P(Pacing, LivePacingTicks,
                         ::testing::Values(TickCase{"IdleInSmallSteps", false, 10}, TickCase{"IdleInBigSteps", false, 50},
                                           TickCase{"KeyWaitInSmallSteps", true, 10},
                                           TickCase{"KeyWaitInBigSteps", true, 50}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LivePacing, AKeyWaitThatHasCaughtUpReturnsAtOnceToWaitForInput) {
  PacedPc pc;
  pc.startKeyRead();
  pc.paceFor(100, 10);
  pc::VirtualTime before = pc.m.now();
  PaceReport r = pc.pacer->pace();
  EXPECT_EQ(r.activity, PcActivity::WaitingForKey);
  EXPECT_EQ(pc.m.now(), before) << "no time passes without wall time";
  EXPECT_EQ(r.sleepMs, msCovering(pc.m.nextTimerTick() - unitsOfMs(100)));
}

TEST(LivePacing, AQueuedKeyEndsTheKeyWait) {
  PacedPc pc;
  pc.startKeyRead();
  pc.paceFor(100, 10);
  queueScanCodes(pc.keyboard, {0x1E, 0x9E});
  PaceReport r = pc.pacer->pace();
  EXPECT_EQ(pc.keyRead, std::optional<uint16_t>(0x1E61));
  EXPECT_EQ(r.activity, PcActivity::Idle);
}

TEST(LivePacing, KeysQueuedWhileIdleReachTheBiosBuffer) {
  PacedPc pc;
  pc.paceFor(30, 10);
  queueScanCodes(pc.keyboard, {0x30, 0xB0});
  pc.paceFor(10, 10);
  EXPECT_FALSE(pc.keyboard.hasPending());
  pc.startKeyRead();
  pc.paceFor(10, 10);  // the call itself takes a moment of virtual time
  EXPECT_EQ(pc.keyRead, std::optional<uint16_t>(0x3062));
}

struct ComputeCase {
  const char* name;
  bool interruptsOff;
};
void PrintTo(const ComputeCase& c, std::ostream* os) { *os << c.name; }

class LivePacingGate : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(LivePacingGate, AComputingProgramStopsWhereTheWallClockIs) {
  PacedPc pc;
  pc.startComputing(10000, GetParam().interruptsOff);
  EXPECT_EQ(pc.pacer->activity(), PcActivity::Running) << "stopped at once: no wall time has passed";
  EXPECT_LE(pc.m.now(), unitsOfMs(1));
  PaceReport r = pc.paceFor(100, 10);
  EXPECT_EQ(r.activity, PcActivity::Running);
  EXPECT_FALSE(r.behind);
  EXPECT_EQ(r.sleepMs, PaceLimits{}.runningSleepMs);
  EXPECT_GE(pc.m.now(), unitsOfMs(100));
  EXPECT_LE(pc.m.now(), unitsOfMs(101));
}

INSTANTIATE_TEST_SUITE_P(Pacing, LivePacingGate,
                         ::testing::Values(ComputeCase{"InterruptsOn", false}, ComputeCase{"InterruptsOff", true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LivePacing, OneCallGoesNoFurtherThanTheStepAndALongLagIsDropped) {
  PacedPc pc(PaceLimits{50, 500, 10});
  pc.startComputing(100000, false);
  pc.clock.ms += 10000;
  PaceReport r = pc.pacer->pace();
  EXPECT_TRUE(r.behind);
  EXPECT_EQ(r.sleepMs, 0u);
  EXPECT_LE(pc.m.now(), unitsOfMs(52)) << "50 ms on from 1 ms, and one burn of 1 ms past";
  size_t paces = 1;
  while (pc.pacer->pace().behind && paces < 100) ++paces;
  EXPECT_EQ(paces + 1, 10u) << "500 ms of the lag kept, caught up in steps of 50 ms";
  EXPECT_LE(pc.m.now(), unitsOfMs(502));
}

TEST(LivePacing, TheProgramEndsAndThePcIsIdleAgain) {
  PacedPc pc;
  pc.startComputing(30, false);
  PaceReport r = pc.paceFor(100, 10);
  EXPECT_EQ(r.activity, PcActivity::Idle);
  EXPECT_GE(pc.m.now(), unitsOfMs(100) - kUnitsPerMs);
}

}  // namespace
}  // namespace host::live
