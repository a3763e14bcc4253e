#include <gtest/gtest.h>

#include "platform/bios/bios.h"

namespace pc {

void PrintTo(const Tone& t, std::ostream* os) { *os << t.frequencyHz << " Hz " << t.ticks << " ticks"; }

namespace {

struct SpeakerPc {
  Machine m;
  TimerBios timer{m};
  Speaker speaker{m};
  SpeakerPc() {
    powerOnBiosData(m, 0, 3, 2);
    timer.powerOn(std::nullopt);
    speaker.powerOn();
  }
  void gateOn() { m.out(0x61, uint8_t(m.in(0x61) | 3)); }
  void gateOff() { m.out(0x61, uint8_t(m.in(0x61) & ~3)); }
  void divisor(uint16_t d) {
    m.out(0x42, uint8_t(d));
    m.out(0x42, uint8_t(d >> 8));
  }
  // The sequence a program uses for one beep.
  void beep(unsigned hz, double ticks) {
    if ((m.in(0x61) & 3) == 0) {
      gateOn();
      m.out(0x43, 0xB6);
    }
    divisor(uint16_t(1193181 / hz));
    m.burn(VirtualTime(ticks * double(kTimerPeriod)));
    gateOff();
  }
};

TEST(Speaker, ABeepIsRecordedWithItsFrequencyAndLength) {
  SpeakerPc pc;
  pc.beep(3000, 2);
  // 1193181 / 3000 = 397, and 1193181 / 397 = 3005.5 rounds to 3005
  EXPECT_EQ(pc.speaker.takeTones(), (std::vector<Tone>{Tone{3005, 2}}));
  EXPECT_TRUE(pc.speaker.takeTones().empty()) << "taken once";
}

TEST(Speaker, BeepsInARowGiveOneToneEachWithoutTheOldDivisorsClick) {
  SpeakerPc pc;
  pc.beep(3000, 2);
  pc.m.burn(kTimerPeriod * 4);
  pc.beep(500, 4);
  pc.beep(3000, 1.4);
  pc.beep(3000, 1.6);
  EXPECT_EQ(pc.speaker.takeTones(), (std::vector<Tone>{{3005, 2}, {500, 4}, {3005, 1}, {3005, 2}}));
}

TEST(Speaker, ADivisorChangeWhileSoundingStartsANewTone) {
  SpeakerPc pc;
  pc.gateOn();
  pc.m.out(0x43, 0xB6);
  pc.divisor(397);
  pc.m.burn(kTimerPeriod * 2);
  pc.divisor(2386);
  pc.m.burn(kTimerPeriod * 4);
  pc.gateOff();
  EXPECT_EQ(pc.speaker.takeTones(), (std::vector<Tone>{{3005, 2}, {500, 4}}));
}

TEST(Speaker, NoToneWithoutBothGateBitsOrWithoutACount) {
  SpeakerPc pc;
  pc.m.out(0x43, 0xB6);
  pc.divisor(397);
  pc.m.out(0x61, 0x01);
  pc.m.burn(kTimerPeriod * 2);
  pc.m.out(0x61, 0x02);
  pc.m.burn(kTimerPeriod * 2);
  pc.m.out(0x61, 0x00);
  pc.m.out(0x43, 0xB6);  // a new mode waits for its count
  pc.gateOn();
  pc.m.burn(kTimerPeriod * 2);
  pc.gateOff();
  EXPECT_TRUE(pc.speaker.takeTones().empty());
}

TEST(Speaker, ATimerChannel0SettingIsNotASpeakerTone) {
  SpeakerPc pc;
  pc.beep(3000, 2);
  constexpr uint16_t kChannel0Port = 0x40;
  pc.m.out(0x43, 0x36);  // channel 0
  pc.m.out(kChannel0Port, 0x00);
  pc.m.out(kChannel0Port, 0x00);
  pc.gateOn();
  pc.m.burn(kTimerPeriod * 3);
  pc.gateOff();
  EXPECT_EQ(pc.speaker.takeTones(), (std::vector<Tone>{{3005, 2}, {3005, 3}}));
}

TEST(Speaker, SoundAfterAMomentGivesTheSpansEndingLaterAndTheOneGoingOn) {
  SpeakerPc pc;
  // The mode byte first, so that no old divisor clicks when the gate opens.
  auto tone = [&](uint16_t divisor, VirtualTime length) {
    pc.m.out(0x43, 0xB6);
    pc.gateOn();
    pc.divisor(divisor);
    pc.m.burn(length);
  };
  tone(397, kTimerPeriod * 2);
  pc.gateOff();
  pc.m.burn(kTimerPeriod);
  VirtualTime between = pc.m.now();
  tone(2386, kTimerPeriod * 3);
  pc.gateOff();
  pc.m.out(0x61, 0x01);  // the gate alone is no sound
  pc.m.burn(kTimerPeriod * 2);
  pc.m.out(0x61, 0x00);
  tone(1193, kTimerPeriod);  // still sounding
  std::vector<SoundSpan> all = pc.speaker.soundSoFar();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].divisor, 397u);
  EXPECT_EQ(all[1].divisor, 2386u);
  EXPECT_EQ(all[2].divisor, 1193u);
  EXPECT_EQ(all[2].end, pc.m.now()) << "the sound going on ends at the present";
  EXPECT_GT(all[2].start, all[1].end + kTimerPeriod) << "no sound while only the gate was on";
  struct Case {
    const char* what;
    VirtualTime from;
    size_t firstOfAll;
  } cases[] = {
      {"power-on", 0, 0},
      {"between the first two", between, 1},
      {"the first one's very end", all[0].end, 1},
      {"just before the second ends", all[1].end - 1, 1},
      {"inside the one going on", all[2].start + 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SoundSpan> got = pc.speaker.soundAfter(c.from);
    ASSERT_EQ(got.size(), all.size() - c.firstOfAll);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].start, all[c.firstOfAll + i].start);
  }
  EXPECT_TRUE(pc.speaker.soundAfter(pc.m.now()).empty()) << "nothing after the present";
  pc.gateOff();
  EXPECT_EQ(pc.speaker.soundAfter(all[2].start).size(), 1u) << "the ended one, once";
}

}  // namespace
}  // namespace pc
