#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/live/key_translator.h"
#include "host/live/live_keyboard.h"
#include "platform/bios/bios.h"

namespace host::live {
namespace {

using Codes = std::vector<uint8_t>;
using K = HostKey;

struct Step {
  HostKey key;
  bool pressed;
  bool repeat = false;
};
Step down(HostKey k) { return Step{k, true}; }
Step up(HostKey k) { return Step{k, false}; }

struct KeyCase {
  std::string name;
  std::vector<Step> steps;
  Codes codes;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

Codes translateAll(KeyTranslator& t, const std::vector<Step>& steps) {
  Codes all;
  for (const Step& s : steps) {
    Codes c = t.translate(KeyEvent{s.key, s.pressed, s.repeat}, 0);
    all.insert(all.end(), c.begin(), c.end());
  }
  return all;
}

class LiveHostKeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LiveHostKeyCodes, EventsGiveTheScanCodesOfThePcKeyboard) {
  KeyTranslator t;
  EXPECT_EQ(translateAll(t, GetParam().steps), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LiveHostKeyCodes,
    ::testing::Values(
        KeyCase{"Letter", {down(K::A), up(K::A)}, {0x1E, 0x9E}},
        KeyCase{"Digit", {down(K::Digit0), up(K::Digit0)}, {0x0B, 0x8B}},
        KeyCase{"IsoKeyBesideShift", {down(K::NonUsBackslash), up(K::NonUsBackslash)}, {0x56, 0xD6}},
        KeyCase{"F11F12", {down(K::F11), up(K::F11), down(K::F12), up(K::F12)}, {0x57, 0xD7, 0x58, 0xD8}},
        KeyCase{"GreyUp", {down(K::Up), up(K::Up)}, {0xE0, 0x48, 0xE0, 0xC8}},
        KeyCase{"GreyLeft", {down(K::Left), up(K::Left)}, {0xE0, 0x4B, 0xE0, 0xCB}},
        KeyCase{"GreyInsertDelete",
                {down(K::Insert), up(K::Insert), down(K::Delete), up(K::Delete)},
                {0xE0, 0x52, 0xE0, 0xD2, 0xE0, 0x53, 0xE0, 0xD3}},
        KeyCase{"GreyHomeEnd", {down(K::Home), up(K::Home), down(K::End), up(K::End)},
                {0xE0, 0x47, 0xE0, 0xC7, 0xE0, 0x4F, 0xE0, 0xCF}},
        KeyCase{"GreyPages", {down(K::PageUp), up(K::PageUp), down(K::PageDown), up(K::PageDown)},
                {0xE0, 0x49, 0xE0, 0xC9, 0xE0, 0x51, 0xE0, 0xD1}},
        KeyCase{"BothShifts", {down(K::LeftShift), down(K::RightShift), up(K::RightShift), up(K::LeftShift)},
                {0x2A, 0x36, 0xB6, 0xAA}},
        KeyCase{"LeftAndRightCtrl", {down(K::LeftCtrl), up(K::LeftCtrl), down(K::RightCtrl), up(K::RightCtrl)},
                {0x1D, 0x9D, 0xE0, 0x1D, 0xE0, 0x9D}},
        KeyCase{"LeftAndRightAlt", {down(K::LeftAlt), up(K::LeftAlt), down(K::RightAlt), up(K::RightAlt)},
                {0x38, 0xB8, 0xE0, 0x38, 0xE0, 0xB8}},
        KeyCase{"KeypadEnterAndSlash", {down(K::KeypadEnter), up(K::KeypadEnter), down(K::KeypadDivide)},
                {0xE0, 0x1C, 0xE0, 0x9C, 0xE0, 0x35}},
        KeyCase{"KeypadStarMinusPlus", {down(K::KeypadMultiply), down(K::KeypadMinus), down(K::KeypadPlus)},
                {0x37, 0x4A, 0x4E}},
        KeyCase{"KeypadDigitsAndPoint", {down(K::Keypad7), down(K::Keypad0), down(K::KeypadPeriod)},
                {0x47, 0x52, 0x53}},
        KeyCase{"NumLock", {down(K::NumLock), up(K::NumLock)}, {0x45, 0xC5}},
        KeyCase{"PrintScreen", {down(K::PrintScreen), up(K::PrintScreen)},
                {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
        KeyCase{"AltPrintScreenIsSystemRequest",
                {down(K::LeftAlt), down(K::PrintScreen), up(K::PrintScreen), up(K::LeftAlt)},
                {0x38, 0x54, 0xD4, 0xB8}},
        KeyCase{"CtrlPauseIsBreak", {down(K::LeftCtrl), down(K::Pause), up(K::Pause), up(K::LeftCtrl)},
                {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
        KeyCase{"PauseAloneAndGuiKeysAreNotThere", {down(K::Pause), up(K::Pause), down(K::LeftGui), up(K::LeftGui)},
                {}},
        KeyCase{"AltKeypadDigitsPassThrough",
                {down(K::LeftAlt), down(K::Keypad6), up(K::Keypad6), down(K::Keypad5), up(K::Keypad5), up(K::LeftAlt)},
                {0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8}},
        KeyCase{"HostRepeatsAndDoublePressesAreIgnored",
                {down(K::A), Step{K::A, true, true}, down(K::A), up(K::A), up(K::A)},
                {0x1E, 0x9E}},
        KeyCase{"CtrlAltPSendsPrintScreen",
                {down(K::LeftCtrl), down(K::LeftAlt), down(K::P), up(K::P), up(K::LeftAlt), up(K::LeftCtrl)},
                {0x1D, 0x38, 0xB8, 0x9D, 0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA, 0x38, 0x1D, 0xB8, 0x9D}},
        KeyCase{"CtrlAltPWithAModifierLetGoFirst",
                {down(K::RightCtrl), down(K::RightAlt), down(K::P), up(K::RightCtrl), up(K::P), up(K::RightAlt)},
                {0xE0, 0x1D, 0xE0, 0x38, 0xE0, 0xB8, 0xE0, 0x9D, 0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA,
                 0xE0, 0x38, 0xE0, 0xB8}},
        KeyCase{"CtrlPAloneIsCtrlP", {down(K::LeftCtrl), down(K::P), up(K::P), up(K::LeftCtrl)},
                {0x1D, 0x19, 0x99, 0x9D}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(LiveTypematic, TheLastKeyPressedRepeatsAfterTheDelayAtTheRate) {
  KeyTranslator t(TypematicTiming{500, 92});
  EXPECT_EQ(t.nextRepeatMs(), std::nullopt);
  t.translate(KeyEvent{K::A, true}, 1000);
  EXPECT_EQ(t.nextRepeatMs(), 1500u);
  struct Due {
    uint64_t ms;
    Codes codes;
  };
  const Due dues[] = {{1499, {}}, {1500, {0x1E}}, {1591, {}}, {1592, {0x1E}}, {1684, {0x1E}}};
  for (const Due& d : dues) EXPECT_EQ(t.repeatDue(d.ms), d.codes) << d.ms;
  // A key pressed while A is held takes over; A does not come back.
  t.translate(KeyEvent{K::Up, true}, 1700);
  EXPECT_EQ(t.repeatDue(2199), Codes{});
  EXPECT_EQ(t.repeatDue(2200), (Codes{0xE0, 0x48}));
  t.translate(KeyEvent{K::Up, false}, 2250);
  EXPECT_EQ(t.nextRepeatMs(), std::nullopt);
  EXPECT_EQ(t.repeatDue(5000), Codes{});
}

TEST(LiveTypematic, LateCallsAndABusyPcGetNoPileOfRepeats) {
  KeyTranslator t(TypematicTiming{500, 100});
  t.translate(KeyEvent{K::B, true}, 0);
  EXPECT_EQ(t.repeatDue(1000), Codes{0x30}) << "one repeat, however late";
  EXPECT_EQ(t.nextRepeatMs(), 1100u);
  EXPECT_EQ(t.repeatDue(1100, false), Codes{}) << "dropped while the PC has not taken the last";
  EXPECT_EQ(t.repeatDue(1150), Codes{});
  EXPECT_EQ(t.repeatDue(1200), Codes{0x30});
}

TEST(LiveTypematic, BreakIsSentOnceAndStopsTheRepeat) {
  KeyTranslator t;
  t.translate(KeyEvent{K::LeftCtrl, true}, 0);
  t.translate(KeyEvent{K::Pause, true}, 10);
  EXPECT_EQ(t.nextRepeatMs(), std::nullopt);
}

TEST(LiveReleaseAll, EveryHeldKeyIsLetGoLastPressedFirst) {
  KeyTranslator t;
  t.translate(KeyEvent{K::LeftShift, true}, 0);
  t.translate(KeyEvent{K::Right, true}, 0);
  t.translate(KeyEvent{K::A, true}, 0);
  EXPECT_EQ(t.releaseAll(), (Codes{0x9E, 0xE0, 0xCD, 0xAA}));
  EXPECT_EQ(t.releaseAll(), Codes{});
  EXPECT_EQ(t.nextRepeatMs(), std::nullopt);
}

TEST(LiveReleaseAll, ModifiersLetGoForCtrlAltPAreNotLetGoTwice) {
  KeyTranslator t;
  for (K k : {K::LeftCtrl, K::LeftAlt, K::P}) t.translate(KeyEvent{k, true}, 0);
  EXPECT_EQ(t.releaseAll(), (Codes{0xE0, 0xB7, 0xE0, 0xAA}));
}

// The codes reach a simulated keyboard BIOS as a PC keyboard's would.
struct KeyboardOnly {
  pc::Machine m;
  pc::TimerBios timer{m};
  pc::Keyboard keyboard{m};
  KeyTranslator translator;
  int printScreens = 0;

  KeyboardOnly() {
    pc::powerOnBiosData(m, 0x0020, 3, 2);
    timer.powerOn(std::nullopt);
    keyboard.powerOn();
    pc::FarPtr at{0x0100, 0x5000};
    m.registerRoutine(at, [this](pc::Regs&) { ++printScreens; });
    m.setVector(0x05, at);
  }
  void send(const std::vector<Step>& steps) {
    queueScanCodes(keyboard, translateAll(translator, steps));
    for (int guard = 0; guard < 1000 && keyboard.hasPending(); ++guard) {
      m.sti();
      m.wakeIrqSources();
      m.interruptWindow();
      m.letPendingInputArrive();
    }
  }
  std::vector<uint16_t> takeAll() {
    std::vector<uint16_t> words;
    for (;;) {
      pc::Regs r;
      r.setAh(0x01);
      m.intr(0x16, r);
      if (r.zero()) return words;
      r.setAh(0x00);
      m.intr(0x16, r);
      words.push_back(r.ax);
    }
  }
};

TEST(LiveKeysOnThePc, AltAndKeypadDigitsGiveOneCharacter) {
  KeyboardOnly pc;
  pc.send({down(K::LeftAlt), down(K::Keypad6), up(K::Keypad6), down(K::Keypad5), up(K::Keypad5), up(K::LeftAlt)});
  EXPECT_EQ(pc.takeAll(), std::vector<uint16_t>{0x0041});
}

TEST(LiveKeysOnThePc, ShiftedLettersAndRightCtrlWork) {
  KeyboardOnly pc;
  pc.send({down(K::RightShift), down(K::A), up(K::A), up(K::RightShift), down(K::RightCtrl), down(K::C), up(K::C),
           up(K::RightCtrl)});
  EXPECT_EQ(pc.takeAll(), (std::vector<uint16_t>{0x1E41, 0x2E03}));
}

TEST(LiveKeysOnThePc, PrintScreenAndCtrlAltPBothRaiseInterrupt5) {
  KeyboardOnly pc;
  pc.send({down(K::PrintScreen), up(K::PrintScreen)});
  EXPECT_EQ(pc.printScreens, 1);
  pc.send({down(K::LeftCtrl), down(K::LeftAlt), down(K::P), up(K::P), up(K::LeftAlt), up(K::LeftCtrl)});
  EXPECT_EQ(pc.printScreens, 2);
  EXPECT_EQ(pc.takeAll(), std::vector<uint16_t>{}) << "no P typed";
}

}  // namespace
}  // namespace host::live
