// What a terminal sends, through the terminal's key decoding and the live
// key translator, must reach the PC as the scan codes of its keyboard.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/live/key_translator.h"
#include "host/terminal/terminal_keys.h"

namespace host::terminal {
namespace {

using Codes = std::vector<uint8_t>;

struct TerminalCase {
  std::string name;
  std::vector<std::string> reads;  // one feed() each
  bool flushAfter;                 // the terminal then fell silent
  Codes codes;
};
void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

struct Outcome {
  Codes codes;
  bool leave = false;
};

Outcome run(const std::vector<std::string>& reads, bool flushAfter) {
  TerminalKeys keys;
  live::KeyTranslator translator;
  Outcome out;
  auto take = [&](const TerminalInput& input) {
    out.leave = out.leave || input.leave;
    for (const live::KeyEvent& e : input.events) {
      Codes c = translator.translate(e, 0);
      out.codes.insert(out.codes.end(), c.begin(), c.end());
    }
  };
  for (const std::string& bytes : reads) take(keys.feed(bytes));
  if (flushAfter) take(keys.flush());
  return out;
}

class TerminalBytes : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalBytes, ReachThePcAsItsKeyboardsScanCodes) {
  EXPECT_EQ(run(GetParam().reads, GetParam().flushAfter).codes, GetParam().codes);
}

const Codes kPrtSc{0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA};

INSTANTIATE_TEST_SUITE_P(
    Characters, TerminalBytes,
    ::testing::Values(
        TerminalCase{"SmallLetter", {"a"}, false, {0x1E, 0x9E}},
        TerminalCase{"CapitalTakesShift", {"A"}, false, {0x2A, 0x1E, 0x9E, 0xAA}},
        TerminalCase{"ShiftedPunctuation", {"!"}, false, {0x2A, 0x02, 0x82, 0xAA}},
        TerminalCase{"Return", {"\r"}, false, {0x1C, 0x9C}},
        TerminalCase{"DeleteIsBackspace", {"\x7f"}, false, {0x0E, 0x8E}},
        TerminalCase{"Tab", {"\t"}, false, {0x0F, 0x8F}},
        TerminalCase{"CtrlC", {"\x03"}, false, {0x1D, 0x2E, 0xAE, 0x9D}},
        TerminalCase{"LoneEscOnceSilent", {"\x1b"}, true, {0x01, 0x81}},
        TerminalCase{"EscWaitsForMore", {"\x1b"}, false, {}},
        TerminalCase{"AltLetter", {"\x1bx"}, false, {0x38, 0x2D, 0xAD, 0xB8}},
        // ä is no key of this PC's keyboard: Alt+132 on the keypad (1, 3, 2).
        TerminalCase{"UmlautByAltKeypad", {"\xc3\xa4"}, false, {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x50, 0xD0, 0xB8}},
        TerminalCase{"Utf8SplitAcrossReads", {"\xc3", "\xa4"}, false,
                     {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x50, 0xD0, 0xB8}},
        TerminalCase{"InvalidByteDropped", {"\xff" "a"}, false, {0x1E, 0x9E}}),
    [](const auto& c) { return c.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Sequences, TerminalBytes,
    ::testing::Values(
        TerminalCase{"CsiUp", {"\x1b[A"}, false, {0xE0, 0x48, 0xE0, 0xC8}},
        TerminalCase{"SplitSequence", {"\x1b", "[", "A"}, false, {0xE0, 0x48, 0xE0, 0xC8}},
        TerminalCase{"CtrlRight", {"\x1b[1;5C"}, false, {0x1D, 0xE0, 0x4D, 0xE0, 0xCD, 0x9D}},
        TerminalCase{"Ss3F1", {"\x1bOP"}, false, {0x3B, 0xBB}},
        TerminalCase{"TildeF5", {"\x1b[15~"}, false, {0x3F, 0xBF}},
        TerminalCase{"TildeDelete", {"\x1b[3~"}, false, {0xE0, 0x53, 0xE0, 0xD3}},
        TerminalCase{"ShiftF12IsF12ItSelf", {"\x1b[24;2~"}, false, {0x2A, 0x58, 0xD8, 0xAA}},
        TerminalCase{"AltF4", {"\x1b[1;3S"}, false, {0x38, 0x3E, 0xBE, 0xB8}},
        TerminalCase{"BackTab", {"\x1b[Z"}, false, {0x2A, 0x0F, 0x8F, 0xAA}},
        TerminalCase{"LinuxConsoleF1", {"\x1b[[A"}, false, {0x3B, 0xBB}},
        TerminalCase{"EscBracketAloneIsAlt", {"\x1b["}, true, {0x38, 0x1A, 0x9A, 0xB8}},
        TerminalCase{"UnknownSequenceDropped", {"\x1b[99~a"}, false, {0x1E, 0x9E}}),
    [](const auto& c) { return c.param.name; });

INSTANTIATE_TEST_SUITE_P(
    HostKeys, TerminalBytes,
    ::testing::Values(
        TerminalCase{"F12ThenP", {"\x1b[24~p"}, false, kPrtSc},
        TerminalCase{"CtrlBracketThenCapitalP", {"\x1dP"}, false, kPrtSc},
        TerminalCase{"BothShifts", {"\x1ds"}, false, {0x2A, 0x36, 0xB6, 0xAA}},
        TerminalCase{"ShiftEnter", {"\x1d\r"}, false, {0x2A, 0x1C, 0x9C, 0xAA}},
        TerminalCase{"CtrlEnter", {"\x1d" "c"}, false, {0x1D, 0x1C, 0x9C, 0x9D}},
        TerminalCase{"CtrlBreak", {"\x1d" "b"}, false, {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
        TerminalCase{"AltThreeDigits", {"\x1d" "a132"}, false, {0x38, 0x4F, 0xCF, 0x51, 0xD1, 0x50, 0xD0, 0xB8}},
        TerminalCase{"AltDigitsEndedByAnotherKey", {"\x1d" "a65x"}, false,
                     {0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8, 0x2D, 0xAD}},
        TerminalCase{"AltDigitsEndedByEnter", {"\x1d" "a7\r"}, false, {0x38, 0x47, 0xC7, 0xB8}},
        TerminalCase{"PrefixTwiceSendsIt", {"\x1d\x1d"}, false, {0x1D, 0x1B, 0x9B, 0x9D}},
        TerminalCase{"F12TwiceSendsF12", {"\x1b[24~\x1b[24~"}, false, {0x58, 0xD8}},
        TerminalCase{"UnknownHostKeyDropped", {"\x1dqa"}, false, {0x1E, 0x9E}}),
    [](const auto& c) { return c.param.name; });

TEST(TerminalHostKeys, LeaveEndsTheSessionAndSendsNothing) {
  Outcome out = run({"\x1b[24~x"}, false);
  EXPECT_TRUE(out.leave);
  EXPECT_TRUE(out.codes.empty());
  EXPECT_FALSE(run({"x"}, false).leave);
}

TEST(TerminalHostKeys, ModeSaysWhatTheNextKeyIsFor) {
  TerminalKeys keys;
  keys.feed("\x1d");
  EXPECT_EQ(keys.mode(), TerminalKeys::Mode::HostKey);
  keys.feed("a1");
  EXPECT_EQ(keys.mode(), TerminalKeys::Mode::AltDigits);
  EXPECT_EQ(keys.altDigits(), "1");
  keys.feed("\r");
  EXPECT_EQ(keys.mode(), TerminalKeys::Mode::Keys);
}

}  // namespace
}  // namespace host::terminal
