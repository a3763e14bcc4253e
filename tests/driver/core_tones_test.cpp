#include <gtest/gtest.h>

#include "driver/core/job_status.h"
#include "driver/core/keyboard.h"
#include "driver/core/tones.h"
#include "tests/driver/core_fixture.h"

namespace dumpo {
namespace {

using testing::DriverFixture;
using Tone = testing::FakeSpeaker::Tone;

struct PatternCase {
  const char* name;
  void (*play)(const DriverContext&);
  std::vector<Tone> tones;
  unsigned ticks;  // the whole pattern, gaps included
};

class CoreTonePatternTest : public ::testing::TestWithParam<std::tuple<PatternCase, int>> {};

TEST_P(CoreTonePatternTest, SoundsItsSequenceWithAndWithoutTheTimer) {
  const auto& [pattern, useTimer] = GetParam();
  DriverFixture f(kProfile24H);
  f.ctx.set(dv::useTimer, uint8_t(useTimer));
  pc::VirtualTime start = f.m.now();
  pattern.play(f.ctx);
  EXPECT_EQ(f.speaker.tones, pattern.tones);
  double ticks = double(f.m.now() - start) / double(pc::kTimerPeriod);
  EXPECT_NEAR(ticks, pattern.ticks, 1.05);
  EXPECT_EQ(f.speaker.gate & 3, 0) << "speaker left on";
}

// 3000 Hz sounds as 3005 Hz: the divisor is 1193181 / 3000 = 397.
const PatternCase kPatterns[] = {
    {"start", startTone, {{3005, 2}}, 3},
    {"two", twoTones, {{3005, 2}, {3005, 2}}, 9},
    {"end", endTones, {{3005, 2}, {3005, 2}, {3005, 2}}, 15},
    {"error", errorTone, {{500, 4}}, 15},
};

INSTANTIATE_TEST_SUITE_P(Patterns, CoreTonePatternTest,
                         ::testing::Combine(::testing::ValuesIn(kPatterns), ::testing::Values(0, 1)),
                         [](const auto& paramInfo) {
                           return std::string(std::get<0>(paramInfo.param).name) +
                                  (std::get<1>(paramInfo.param) ? "Timer" : "Loop");
                         });

TEST(CoreBeep, FrequencyLimitAndZeroDuration) {
  struct Case {
    uint16_t hz, ticks;
    size_t tones;
  };
  for (Case c : {Case{19, 5, 0}, Case{20, 1, 1}, Case{3000, 0, 0}, Case{500, 1, 1}}) {
    DriverFixture f(kProfile24H);
    pc::VirtualTime start = f.m.now();
    beep(f.ctx, c.hz, c.ticks);
    EXPECT_EQ(f.speaker.tones.size(), c.tones) << c.hz << " Hz";
    if (c.tones == 0) {
      EXPECT_TRUE(f.speaker.writes.empty());
      EXPECT_LT(f.m.now() - start, pc::kTimerPeriod / 100);
    }
  }
}

TEST(CoreBeep, GateAlreadyOnChangesOnlyTheDivisor) {
  DriverFixture f(kProfile24H);
  f.speaker.gate = 0x03;
  beep(f.ctx, 1000, 1);
  // No control word: only the divisor and the final switch-off.
  ASSERT_EQ(f.speaker.writes.size(), 3u);
  EXPECT_EQ(f.speaker.writes[0], std::make_pair(uint16_t(0x42), uint8_t(1193181 / 1000 & 0xFF)));
  EXPECT_EQ(f.speaker.writes[1], std::make_pair(uint16_t(0x42), uint8_t((1193181 / 1000) >> 8)));
  EXPECT_EQ(f.speaker.writes[2], std::make_pair(uint16_t(0x61), uint8_t(0)));
}

TEST(CoreBeep, GateOffSwitchesOnThenProgramsChannelTwo) {
  DriverFixture f(kProfile24H);
  f.speaker.gate = 0x0C;
  beep(f.ctx, 3000, 1);
  ASSERT_EQ(f.speaker.writes.size(), 5u);
  EXPECT_EQ(f.speaker.writes[0], std::make_pair(uint16_t(0x61), uint8_t(0x0F)));
  EXPECT_EQ(f.speaker.writes[1], std::make_pair(uint16_t(0x43), uint8_t(0xB6)));
  EXPECT_EQ(f.speaker.writes[4], std::make_pair(uint16_t(0x61), uint8_t(0x0C)));
}

TEST(CoreDelay, TimerDelayEndsEarlyAcrossMidnight) {
  DriverFixture f(kProfile24H);
  f.timer.install(f.m, testing::FakeTimer::kTicksPerDay - 2);
  f.ctx.set(dv::useTimer, 1);
  pc::VirtualTime start = f.m.now();
  delay(f.ctx, 100);
  double ticks = double(f.m.now() - start) / double(pc::kTimerPeriod);
  EXPECT_LT(ticks, 4.0);
}

TEST(CoreDelay, BothWaysLastTheTicksAskedFor) {
  for (uint8_t useTimer : std::initializer_list<uint8_t>{0, 1}) {
    DriverFixture f(kProfile9);
    f.ctx.set(dv::useTimer, useTimer);
    pc::VirtualTime start = f.m.now();
    delay(f.ctx, 20);
    double ticks = double(f.m.now() - start) / double(pc::kTimerPeriod);
    EXPECT_NEAR(ticks, 20.0, 1.0) << "useTimer " << int(useTimer);
    start = f.m.now();
    delay(f.ctx, 0);
    EXPECT_LT(f.m.now() - start, pc::kTimerPeriod / 100);
  }
}

TEST(CoreKeyboard, ReadKeyGivesScanPlus80hForKeysWithoutCharacter) {
  DriverFixture f(kProfile24H);
  f.ctx.set(dv::savedKeyboard, 0);
  f.keyboard.keys = {{'a', 0x1E}, {0, 0x48}, {0, 0x50}};
  EXPECT_TRUE(keyAvailable(f.ctx));
  Key k = readKey(f.ctx);
  EXPECT_EQ(k.code, 'a');
  EXPECT_EQ(k.scan, 0x1E);
  EXPECT_EQ(readKey(f.ctx).code, 0xC8);
  EXPECT_EQ(readKey(f.ctx).code, 0xD0);
  EXPECT_FALSE(keyAvailable(f.ctx));
  f.keyboard.shift = 0x05;
  EXPECT_EQ(readShiftState(f.ctx), 0x05);
}

TEST(CoreKeyboard, PollSwallowsKeysAndTurnsEscIntoStatusOneWithTheLowTone) {
  DriverFixture f(kProfile24H);
  f.ctx.set(dv::savedKeyboard, 0);
  f.keyboard.keys = {{'x', 0x2D}};
  pollKeyboard(f.ctx);
  EXPECT_TRUE(f.keyboard.keys.empty());
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::Running);
  EXPECT_TRUE(f.speaker.tones.empty());

  setJobStatus(f.ctx, JobStatus::PrinterTimedOut);
  f.keyboard.keys = {{0x1B, 0x01}, {0x1B, 0x01}};
  pollKeyboard(f.ctx);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::CancelledWhilePrinting);
  pollKeyboard(f.ctx);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::CancelledWhilePrinting);
  EXPECT_EQ(f.speaker.tones, (std::vector<Tone>{{500, 4}, {500, 4}}));

  unsigned before = f.keyboard.calls;
  pollKeyboard(f.ctx);
  EXPECT_EQ(f.keyboard.calls - before, 1u) << "an idle poll is one status call";
}

TEST(CoreKeyboard, SavedKeyboardCallsTheServiceOfInstallationTime) {
  DriverFixture f(kProfile24H);
  testing::FakeKeyboard saved;
  saved.keys = {{'s', 0x1F}};
  pc::FarPtr at = f.m.registerRomRoutine([&saved](pc::Regs& r) { saved.serve(r); });
  f.ctx.code.set(rv::oldKeyboardServiceVector, at);
  f.keyboard.keys = {{'c', 0x2E}};
  EXPECT_EQ(readKey(f.ctx).code, 's');
  f.ctx.set(dv::savedKeyboard, 0);
  EXPECT_EQ(readKey(f.ctx).code, 'c');
}

}  // namespace
}  // namespace dumpo
