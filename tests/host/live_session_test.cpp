/*
 * Drives whole shell sessions by key events on a fake clock, and starts the real program with
 * command lines it has to refuse. A session runs the default script first and goes live after it;
 * from then on guest time moves only as the helper steps the clock and paces the session. The
 * shell tests load the driver, print the screen, leave with EXIT, and read the printer's file
 * after `finish()`. The refusal tests look at the exit code, the error text and the absence of a
 * printout.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/live/host_keys.h"
#include "host/live/live_plan.h"
#include "host/live/live_session.h"
#include "tests/host/dumpo_pc_process.h"
#include "tests/host/live_fixture.h"

namespace host::live {
namespace {

namespace fs = std::filesystem;
using live::HostKey;
using fixture::FakeClock;
constexpr auto fileText = fixture::fileBytes;


fs::path freshFolder(const std::string& name) { return fixture::freshFolder("live-session", name); }


// The session a window runs, its wall clock in the test's hand.
struct KeyboardSession {
  // `live` is declared after the clock and the streams, so it is destroyed before the objects it
  // was built on.
  FakeClock clock;
  std::ostringstream transcript, errors;
  fs::path out;
  std::unique_ptr<LiveSession> live;

  // The script has to run before `goLive()`. A failing script is recorded as a test failure, but
  // the constructor still goes on.
  KeyboardSession(const fs::path& outDir, std::optional<fs::path> drive) : out(outDir) {
    SessionOptions options;
    options.outDir = outDir;
    options.scriptDir = outDir;
    options.driveDir = drive;
    live = std::make_unique<LiveSession>(options, transcript, clock);
    ParseResult parsed = parseScriptChecked(kDefaultLiveScript);
    EXPECT_EQ(live->runScript(parsed.commands, errors), 0) << errors.str();
    live->goLive();
  }
  // `ms` of wall time in steps of 10 ms.
  void pass(uint64_t ms) {
    // The clock moves before `pace()`, so each turn has 10 ms to catch up with. A length that is
    // no multiple of 10 is rounded up: 25 takes three steps, 30 ms. The loop stops early once the
    // shell has ended.
    for (uint64_t t = 0; t < ms && !live->shellEnded(); t += 10) {
      clock.ms += 10;
      live->pace();
      live->repeatKeys();
    }
  }
  // The key stays down for three steps and up for three, so a tap costs 60 ms and the guest sees
  // press and release at different times.
  void tap(HostKey key) {
    live->key({key, true});
    pass(30);
    live->key({key, false});
    pass(30);
  }
  // Capitals, digits and blanks, as the keyboard types them.
  void type(const std::string& text) {
    for (char c : text) {
      if (c >= 'A' && c <= 'Z') {
        live->key({HostKey::LeftShift, true});
        // This needs the letters to follow each other in HostKey: 'C' is A plus 2. Shift is held
        // around the whole tap, so the letter arrives as a capital.
        tap(HostKey(uint16_t(uint16_t(HostKey::A) + uint16_t(c - 'A'))));
        live->key({HostKey::LeftShift, false});
      } else if (c >= '1' && c <= '9') {
        // Only 1 to 9 are counted from Digit1; zero has a branch of its own.
        tap(HostKey(uint16_t(uint16_t(HostKey::Digit1) + uint16_t(c - '1'))));
      } else if (c == '0') {
        tap(HostKey::Digit0);
      } else if (c == ' ') {
        tap(HostKey::Space);
      } else {
        ADD_FAILURE() << "no key for " << c;
      }
    }
  }
  // The modifiers go down before P and come up after it, so that P is seen with both held. The
  // half second afterwards lets the guest react before the next key.
  void printScreen() {
    live->key({HostKey::LeftCtrl, true});
    live->key({HostKey::LeftAlt, true});
    tap(HostKey::P);
    live->key({HostKey::LeftAlt, false});
    live->key({HostKey::LeftCtrl, false});
    pass(500);
  }
};

struct ShellCase {
  const char* name;
  const char* autoexec;  // nullptr: the default drive's own
  bool typeDriverLine;   // the driver is loaded from the prompt
};
void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }

class LiveSessionShell : public ::testing::TestWithParam<ShellCase> {};

TEST_P(LiveSessionShell, PrintsTheScreenAtPrtScAndEndsAtExit) {
  const ShellCase& c = GetParam();
  fs::path out = freshFolder(c.name);
  std::optional<fs::path> drive;
  // The drive has to hold its AUTOEXEC.BAT before the session is built, as the shell starts inside
  // the constructor. With no batch file, `drive` stays empty.
  if (c.autoexec) {
    drive = out / "drive";
    fs::create_directories(*drive);
    std::ofstream(*drive / "AUTOEXEC.BAT", std::ios::binary) << c.autoexec;
  }
  KeyboardSession s(out, drive);
  s.pass(1000);
  if (c.typeDriverLine) {
    s.type("DUMPO24H CGA LPT1");
    s.tap(HostKey::Enter);
    s.pass(1000);
  }
  // The shell must still be running here, or its end further down would prove nothing about EXIT.
  EXPECT_FALSE(s.live->shellEnded());
  s.printScreen();
  s.tap(HostKey::Enter);  // the menu's choice: a text print
  // These fifteen seconds pass on the fake clock, in 1500 steps, and let the print end before EXIT
  // is typed.
  s.pass(15000);
  s.type("EXIT");
  s.tap(HostKey::Enter);
  s.pass(2000);
  EXPECT_TRUE(s.live->shellEnded());
  // The session is finished before the printer's file is read; nullopt is the result expected
  // here.
  EXPECT_EQ(s.live->finish(), std::nullopt);
  std::string printed = fileText(out / "lpt1.prn");
  // The screen as text: the driver's own banner is on it.
  EXPECT_NE(printed.find("QUARN Dumpo"), std::string::npos) << printed.size() << " bytes";
  // The batch file turns echo off, so the command line is looked for only where it was typed at
  // the prompt.
  if (c.typeDriverLine) {
    EXPECT_NE(printed.find("DUMPO24H CGA LPT1"), std::string::npos);
  }
  // The byte count in the title has to agree with the size of the file on disk, even after the
  // shell has ended.
  live::LiveSnapshot shot = s.live->snapshot();
  EXPECT_NE(shot.title.find("LPT1: " + std::to_string(printed.size()) + " bytes"), std::string::npos) << shot.title;
}

INSTANTIATE_TEST_SUITE_P(
    Shells, LiveSessionShell,
    ::testing::Values(ShellCase{"typed_at_the_prompt", nullptr, true},
                      ShellCase{"from_autoexec", "@ECHO OFF\r\nPATH C:\\\r\nDUMPO24H CGA LPT1\r\n", false}),
    [](const auto& param) { return std::string(param.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class WindowInvocation : public ::testing::TestWithParam<RefusedCase> {};

// Never a window on the desktop of whoever runs the tests.
TEST_P(WindowInvocation, IsRefusedWithExitCode2) {
  const RefusedCase& c = GetParam();
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  fs::path work = freshFolder(std::string("invocation-") + c.name);
  testing::ProcessResult r = testing::runDumpoPc(c.args, work);
  EXPECT_EQ(r.rc, 2) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  // A refused command line must leave no printer file behind.
  EXPECT_FALSE(fs::exists(work / "out" / "lpt1.prn"));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, WindowInvocation,
    ::testing::Values(RefusedCase{"no_display", {"--window", "--out", "out"}, "dumpo-pc --script FILE"},
                      RefusedCase{"demo", {"--window", "--demo"}, "--demo is not for --window"},
                      RefusedCase{"script_from_stdin", {"--window", "--script", "-"}, "from a file"},
                      RefusedCase{"mute_alone", {"--mute"}, "--mute belongs to --window"},
                      RefusedCase{"listing", {"--window", "--printout-listing", "a", "b"}, "nothing else"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace host::live
