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

}  // namespace
}  // namespace pc
