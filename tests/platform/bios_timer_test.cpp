#include <gtest/gtest.h>

#include "platform/bios/bios.h"

namespace pc {
namespace {

struct TimerPc {
  Machine m;
  TimerBios timer{m};
  explicit TimerPc(std::optional<uint32_t> start) {
    powerOnBiosData(m, 0, 3, 2);
    timer.powerOn(start);
  }
  Regs timeOfDay(uint8_t function, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.setAh(function);
    r.cx = cx;
    r.dx = dx;
    m.intr(0x1A, r);
    return r;
  }
};

TEST(TimerBios, EveryTimerInterruptCountsCallsTheUserTimerAndTellsTheHost) {
  TimerPc pc(1000);
  int userTicks = 0, hostTicks = 0;
  pc.m.registerRoutine(FarPtr{0, 0x6000}, [&](Regs&) { ++userTicks; });
  pc.m.setVector(0x1C, FarPtr{0, 0x6000});
  pc.m.setHostHooks(HostHooks{nullptr, [&] { ++hostTicks; }, nullptr});
  pc.m.burn(kTimerPeriod * 5 + 1);
  EXPECT_EQ(pc.timer.tickCount(), 1005u);
  EXPECT_EQ(userTicks, 5);
  EXPECT_EQ(hostTicks, 5);
  EXPECT_EQ(pc.m.in(0x20), 0) << "each tick got its end of interrupt";
  Regs r = pc.timeOfDay(0x00);
  EXPECT_EQ(uint32_t(r.cx) << 16 | r.dx, 1005u);
  EXPECT_EQ(r.al(), 0);
}

TEST(TimerBios, TheCountStartsAtZeroWithoutAClockSetting) {
  TimerPc pc(std::nullopt);
  EXPECT_EQ(pc.timer.tickCount(), 0u);
  pc.m.burn(kTimerPeriod + 1);
  EXPECT_EQ(pc.timer.tickCount(), 1u);
}

TEST(TimerBios, AStartCountBeyondTheDayIsRefused) {
  Machine m;
  TimerBios timer(m);
  EXPECT_THROW(timer.powerOn(0x1800B0), std::invalid_argument);
  EXPECT_NO_THROW(timer.powerOn(0x1800AF));
}

TEST(TimerBios, MidnightWrapsTheCountAndTheFlagIsClearedByReading) {
  TimerPc pc(0x1800AE);
  pc.m.burn(kTimerPeriod * 3 + 1);
  EXPECT_EQ(pc.timer.tickCount(), 1u);
  Regs first = pc.timeOfDay(0x00);
  EXPECT_EQ(first.al(), 1);
  EXPECT_EQ(first.cx, 0);
  EXPECT_EQ(first.dx, 1);
  EXPECT_EQ(pc.timeOfDay(0x00).al(), 0);
}

TEST(TimerBios, SettingTheCountClearsTheMidnightFlag) {
  TimerPc pc(0x1800AF);
  pc.m.burn(kTimerPeriod + 1);
  pc.timeOfDay(0x01, 0x0012, 0x3456);
  Regs r = pc.timeOfDay(0x00);
  EXPECT_EQ(r.cx, 0x0012);
  EXPECT_EQ(r.dx, 0x3456);
  EXPECT_EQ(r.al(), 0);
}

}  // namespace
}  // namespace pc
