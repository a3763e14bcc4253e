#include <gtest/gtest.h>

#include "platform/guest/bios_data.h"
#include "tests/platform/bios_fixture.h"

namespace pc::biostest {
namespace {

struct KeyCase {
  std::vector<std::string> names;
  uint16_t word;
};

class KeyWordsTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyWordsTest, AKeyStoresTheWordOfItsShiftState) {
  KeyboardPc pc;
  press(pc.keyboard, GetParam().names);
  pc.deliver();
  EXPECT_EQ(pc.takeAll(), std::vector<uint16_t>{GetParam().word});
  EXPECT_EQ(pc.shiftState(), 0) << "every modifier is released again";
}

INSTANTIATE_TEST_SUITE_P(
    ScriptKeys, KeyWordsTest,
    ::testing::Values(KeyCase{{"a"}, 0x1E61}, KeyCase{{"A"}, 0x1E41}, KeyCase{{"shift", "a"}, 0x1E41},
                      KeyCase{{"rshift", "A"}, 0x1E41}, KeyCase{{"ctrl", "c"}, 0x2E03}, KeyCase{{"alt", "a"}, 0x1E00},
                      KeyCase{{"enter"}, 0x1C0D}, KeyCase{{"ctrl", "enter"}, 0x1C0A}, KeyCase{{"esc"}, 0x011B},
                      KeyCase{{"up"}, 0x4800}, KeyCase{{"down"}, 0x5000}, KeyCase{{"left"}, 0x4B00},
                      KeyCase{{"right"}, 0x4D00}, KeyCase{{"kp6"}, 0x4D00}, KeyCase{{"shift", "kp6"}, 0x4D36},
                      KeyCase{{"f1"}, 0x3B00}, KeyCase{{"f10"}, 0x4400}, KeyCase{{"shift", "f1"}, 0x5400},
                      KeyCase{{"+"}, 0x0D2B}, KeyCase{{"kp+"}, 0x4E2B}, KeyCase{{"kp-"}, 0x4A2D},
                      KeyCase{{"6"}, 0x0736}, KeyCase{{"space"}, 0x3920}, KeyCase{{"tab"}, 0x0F09},
                      KeyCase{{"shift", "tab"}, 0x0F00}, KeyCase{{"backspace"}, 0x0E08}));

TEST(KeyboardShiftState, HeldModifiersShowInTheShiftStateByte) {
  struct Step {
    bool hold;
    const char* name;
    uint8_t state;
  };
  const Step steps[] = {{true, "lshift", 0x02}, {true, "rshift", 0x03},  {false, "lshift", 0x01}, {true, "ctrl", 0x05},
                        {true, "alt", 0x0D},    {false, "rshift", 0x0C}, {false, "ctrl", 0x08},   {false, "alt", 0x00}};
  KeyboardPc pc;
  for (const auto& s : steps) {
    if (s.hold) {
      hold(pc.keyboard, s.name);
    } else {
      release(pc.keyboard, s.name);
    }
    pc.deliver();
    EXPECT_EQ(pc.shiftState(), s.state) << (s.hold ? "hold " : "release ") << s.name;
    EXPECT_EQ(pc.service(0x02).al(), s.state);
  }
  EXPECT_TRUE(pc.takeAll().empty()) << "modifiers store no keys";
}

TEST(KeyboardShiftState, BothShiftKeysAreSeenByAHandlerChainedInFront) {
  KeyboardPc pc;
  std::vector<uint8_t> seen;
  pc.hookInFront(0x09, nullptr, [&] { seen.push_back(pc.shiftState()); });
  press(pc.keyboard, {"lshift", "rshift"});
  pc.deliver();
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x02, 0x03, 0x02, 0x00}));
}

TEST(KeyboardShiftState, TheLockKeysToggleOncePerPress) {
  KeyboardPc pc;
  press(pc.keyboard, {"numlock"});
  press(pc.keyboard, {"kp6"});
  press(pc.keyboard, {"shift", "kp6"});
  press(pc.keyboard, {"capslock"});
  press(pc.keyboard, {"a"});
  press(pc.keyboard, {"A"});
  press(pc.keyboard, {"1"});
  pc.deliver();
  EXPECT_EQ(pc.shiftState(), 0x60);
  EXPECT_EQ(pc.takeAll(), (std::vector<uint16_t>{0x4D36, 0x4D00, 0x1E41, 0x1E61, 0x0231}));
}

TEST(KeyboardPrintScreen, ThePrintScreenKeyRaisesInterrupt5OnceWithTheKeyboardFree) {
  KeyboardPc pc;
  int calls = 0;
  uint8_t inService = 0xFF;
  uint8_t shifts = 0xFF;
  pc.m.registerRoutine(FarPtr{0x0000, 0x6000}, [&](Regs&) {
    ++calls;
    inService = pc.m.in(0x20);
    shifts = pc.shiftState();
  });
  pc.m.setVector(0x05, FarPtr{0x0000, 0x6000});
  press(pc.keyboard, {"prtsc"});
  pc.deliver();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inService & 0x02, 0) << "the keyboard line got its end of interrupt first";
  EXPECT_EQ(shifts, 0) << "the fake Shift around the key is no Shift";
  EXPECT_EQ(pc.shiftState(), 0);
  EXPECT_TRUE(pc.takeAll().empty());
}

TEST(KeyboardPrintScreen, KeysTypedDuringThePrintReachTheBuffer) {
  KeyboardPc pc;
  std::vector<uint16_t> readInside;
  pc.m.registerRoutine(FarPtr{0x0000, 0x6000}, [&](Regs&) { readInside.push_back(pc.service(0x00).ax); });
  pc.m.setVector(0x05, FarPtr{0x0000, 0x6000});
  pc.m.setHostHooks(HostHooks{[&] { press(pc.keyboard, {"esc"}); }, nullptr, nullptr});
  press(pc.keyboard, {"prtsc"});
  pc.deliver();
  EXPECT_EQ(readInside, std::vector<uint16_t>{0x011B});
}

struct AltCase {
  unsigned number;
  std::vector<uint16_t> words;
};

class AltKeypadTest : public ::testing::TestWithParam<AltCase> {};

TEST_P(AltKeypadTest, DigitsTypedWithAltGiveOneCharacterWithScanCode0) {
  KeyboardPc pc;
  pc.keyboard.altKeypad(GetParam().number);
  pc.deliver();
  EXPECT_EQ(pc.takeAll(), GetParam().words);
  EXPECT_EQ(pc.shiftState(), 0);
  EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kAltKeypadValue), 0) << "the sum starts again at the next Alt";
}

INSTANTIATE_TEST_SUITE_P(Numbers, AltKeypadTest,
                         ::testing::Values(AltCase{6, {0x0006}}, AltCase{65, {0x0041}}, AltCase{19, {0x0013}},
                                           AltCase{255, {0x00FF}}, AltCase{0, {}}));

TEST(KeyboardAltKeypad, TheCharacterComesWhenAltIsReleased) {
  KeyboardPc pc;
  hold(pc.keyboard, "alt");
  press(pc.keyboard, {"kp6"});
  press(pc.keyboard, {"kp5"});
  pc.deliver();
  EXPECT_TRUE(pc.takeAll().empty());
  release(pc.keyboard, "alt");
  pc.deliver();
  EXPECT_EQ(pc.takeAll(), std::vector<uint16_t>{0x0041});
}

TEST(KeyboardBreak, CtrlBreakEmptiesTheBufferCallsInterrupt1BAndStores0000) {
  KeyboardPc pc;
  int breaks = 0;
  pc.m.registerRoutine(FarPtr{0x0000, 0x6100}, [&](Regs&) { ++breaks; });
  pc.m.setVector(0x1B, FarPtr{0x0000, 0x6100});
  press(pc.keyboard, {"a"});
  press(pc.keyboard, {"ctrl", "break"});
  pc.deliver();
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kBreakFlag) & 0x80, 0x80);
  EXPECT_EQ(pc.takeAll(), std::vector<uint16_t>{0x0000});
  press(pc.keyboard, {"break"});  // without Ctrl it is no Break
  pc.deliver();
  EXPECT_EQ(breaks, 1);
  EXPECT_TRUE(pc.takeAll().empty());
}

TEST(KeyboardTyping, CharactersTypeWithTheirUsKeys) {
  KeyboardPc pc;
  for (char c : std::string("Hi, 5+\r\t\x1b\n")) ASSERT_TRUE(pc.keyboard.typeCharacter(uint8_t(c))) << int(c);
  pc.deliver();
  EXPECT_EQ(pc.takeAll(),
            (std::vector<uint16_t>{0x2348, 0x1769, 0x332C, 0x3920, 0x0635, 0x0D2B, 0x1C0D, 0x0F09, 0x011B, 0x1C0A}));
  for (int c : {0x84, 0x94, 0x81, 0xE1, 0xFF}) EXPECT_FALSE(pc.keyboard.typeCharacter(uint8_t(c))) << c;
  EXPECT_FALSE(pc.keyboard.hasPending());
}

TEST(KeyboardTyping, ALongTextIntoABusyProgramLosesNothing) {
  KeyboardPc pc;
  const std::string text = "the quick brown fox jumps over the lazy dog";
  for (char c : text) pc.keyboard.typeCharacter(uint8_t(c));
  pc.deliver();
  EXPECT_TRUE(pc.keyboard.hasPending()) << "the buffer holds 15 keys; the rest wait in the controller";
  std::string got;
  pc.m.setHostHooks(HostHooks{[] { throw SessionEnded{}; }, nullptr, nullptr});
  for (size_t i = 0; i < text.size(); ++i) got.push_back(char(pc.service(0x00).al()));
  EXPECT_EQ(got, text);
  pc.deliver();  // the release of the last key comes a moment later
  EXPECT_FALSE(pc.keyboard.hasPending());
}

// A program that reads a key and then the shift state still sees the
// modifiers held with the key: the release comes a moment later.
TEST(KeyboardTyping, ModifiersAreStillHeldRightAfterTheKeyWasRead) {
  KeyboardPc pc;
  pc.m.setHostHooks(HostHooks{[] { throw SessionEnded{}; }, nullptr, nullptr});
  press(pc.keyboard, {"shift", "enter"});
  EXPECT_EQ(pc.service(0x00).al(), 0x0D);
  EXPECT_EQ(pc.service(0x02).al() & 0x02, 0x02);
  pc.deliver();
  EXPECT_EQ(pc.service(0x02).al() & 0x02, 0x00);
}

TEST(KeyboardService, ReadKeyWaitsThroughTheHostWhenNothingIsPending) {
  KeyboardPc pc;
  int waits = 0;
  pc.m.setHostHooks(HostHooks{[&] {
                                ++waits;
                                press(pc.keyboard, {"x"});
                              },
                              nullptr, nullptr});
  EXPECT_EQ(pc.service(0x00).ax, 0x2D78);
  EXPECT_EQ(waits, 1);
}

TEST(KeyboardService, ReadKeyTakesPendingCodesBeforeAskingTheHost) {
  KeyboardPc pc;
  pc.m.setHostHooks(HostHooks{[] {
                                ADD_FAILURE() << "waited";
                                throw SessionEnded{};
                              },
                              nullptr, nullptr});
  press(pc.keyboard, {"ctrl", "enter"});
  pc.m.cli();  // the program calls with interrupts disabled; the BIOS enables them
  EXPECT_EQ(pc.service(0x00).ax, 0x1C0A);
}

TEST(KeyboardService, KeyStatusLetsPendingKeysInButNeverWaits) {
  KeyboardPc pc;
  pc.m.setHostHooks(HostHooks{[] {
                                ADD_FAILURE() << "waited";
                                throw SessionEnded{};
                              },
                              nullptr, nullptr});
  EXPECT_TRUE(pc.service(0x01).zero());
  press(pc.keyboard, {"q"});
  Regs r = pc.service(0x01);
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.ax, 0x1071);
  EXPECT_EQ(pc.service(0x01).ax, 0x1071) << "the key stays in the buffer";
  EXPECT_EQ(pc.service(0x00).ax, 0x1071);
  EXPECT_TRUE(pc.service(0x01).zero());
}

TEST(KeyboardService, AWaitWithTheKeyboardLineMaskedAsksTheHostInsteadOfSpinning) {
  KeyboardPc pc;
  pc.m.out(0x21, 0x02);
  press(pc.keyboard, {"q"});
  int waits = 0;
  pc.m.setHostHooks(HostHooks{[&] {
                                if (++waits == 1) pc.m.out(0x21, 0x00);
                              },
                              nullptr, nullptr});
  EXPECT_EQ(pc.service(0x00).ax, 0x1071);
  EXPECT_EQ(waits, 1);
}

TEST(KeyboardService, TheServiceWorksBehindAHookedVector) {
  KeyboardPc pc;
  int hookCalls = 0;
  pc.hookInFront(
      0x16, [&] { ++hookCalls; }, nullptr);
  press(pc.keyboard, {"z"});
  pc.deliver();
  EXPECT_EQ(pc.service(0x00).ax, 0x2C7A);
  EXPECT_EQ(hookCalls, 1);
}

}  // namespace
}  // namespace pc::biostest
