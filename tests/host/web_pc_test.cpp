// The browser page's PC, natively: its set-up from the page's controls,
// the keys it is given by name and text, and the scripts run beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/web/web_pc.h"

namespace host::web {
namespace {

namespace fs = std::filesystem;

struct FakeClock : live::LiveClock {
  uint64_t ms = 1000;
  uint64_t nowMs() override { return ms; }
};

fs::path freshFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("dumpo-web-pc-" + std::to_string(::getpid())) / name;
  fs::remove_all(folder);
  return folder;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lets wall time pass in 10 ms steps until the PC waits for a key again
// with every key taken (at most a minute of it).
bool untilWaiting(WebPc& pc, FakeClock& clock) {
  for (int step = 0; step < 6000; ++step) {
    clock.ms += 10;
    pc.pace();
    if (pc.waitsForKey()) return true;
  }
  return false;
}

TEST(WebPc, RefusesASetupNoScriptCouldGive) {
  struct Case {
    const char* adapter;
    int pins;
  };
  const Case cases[] = {{"vga", 24}, {"cga\nrun DUMPO24H CGA LPT1", 24}, {"cga extra", 24}, {"", 24}, {"cga", 12}};
  for (const Case& c : cases) {
    FakeClock clock;
    WebPcSetup setup{freshFolder("refused"), c.adapter, c.pins};
    EXPECT_THROW(WebPc(setup, clock), std::invalid_argument) << c.adapter << " " << c.pins;
  }
}

TEST(WebPc, KeysAtThePromptPrintAsTheSameKeysInAScript) {
  FakeClock clock;
  WebPc pc(WebPcSetup{freshFolder("prompt"), "cga", 24}, clock);
  ASSERT_TRUE(untilWaiting(pc, clock));
  EXPECT_TRUE(pc.reachedPrompt());
  ASSERT_EQ(pc.typeText("DUMPO24H CGA LPT1\nECHO \"Gruss\" \\ dich"), std::nullopt);
  ASSERT_FALSE(pc.waitsForKey()) << "keys given: the PC has not taken them yet";
  ASSERT_TRUE(untilWaiting(pc, clock));
  ASSERT_EQ(pc.pressKey("enter"), std::nullopt);
  ASSERT_TRUE(untilWaiting(pc, clock));
  ASSERT_EQ(pc.pressKey("prtsc"), std::nullopt);
  ASSERT_TRUE(untilWaiting(pc, clock));  // the menu
  ASSERT_EQ(pc.pressKey("enter"), std::nullopt);
  ASSERT_TRUE(untilWaiting(pc, clock));  // printed, back at the prompt
  std::string printed = pc.printerBytes("lpt1");

  fs::path folder = freshFolder("script");
  ScriptRun run = runSessionScript(
      "adapter cga\nprinter lpt1 lpt1.prn 24-pin\nrun COMMAND /P\ntype \"DUMPO24H CGA LPT1\"\nkey enter\n"
      "type \"ECHO \\\"Gruss\\\" \\\\ dich\"\nkey enter\nkey prtsc\nkey enter\ntype \"EXIT\"\nkey enter\n"
      "wait\n",
      folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.transcript.find("stdout: \"Gruss\" \\ dich"), std::string::npos) << run.transcript;
  EXPECT_GT(printed.size(), 100u);
  EXPECT_EQ(printed, fileText(folder / "lpt1.prn"));
}

TEST(WebPc, BadKeysAreRefusedAndTypeNothing) {
  FakeClock clock;
  WebPc pc(WebPcSetup{freshFolder("bad-keys"), "ega-64", 9}, clock);
  ASSERT_TRUE(untilWaiting(pc, clock));
  struct Case {
    bool typed;  // typeText, else pressKey
    const char* input;
    const char* reasonHas;
  };
  const Case cases[] = {
      {false, "nokey", "nokey"},
      {false, "ctrl+", ""},
      {false, "a b", "one key word"},
      {false, "a\nkey b", ""},  // one key word, never a second line
      {true, "DIR\n\xE2\x82\xAC", "\xE2\x82\xAC"},  // CP437 has no euro sign: not even DIR is typed
  };
  for (const Case& c : cases) {
    std::optional<std::string> reason = c.typed ? pc.typeText(c.input) : pc.pressKey(c.input);
    ASSERT_TRUE(reason.has_value()) << c.input;
    EXPECT_NE(reason->find(c.reasonHas), std::string::npos) << c.input << ": " << *reason;
    pc.pace();
    EXPECT_TRUE(pc.waitsForKey()) << c.input << ": a refused input gave keys";
  }
  EXPECT_THROW(pc.printerBytes("lpt2"), std::invalid_argument);
  EXPECT_EQ(pc.printerBytes("lpt1"), "");
}

TEST(WebPc, AScriptWithABadLineSaysWhereAndRunsNothing) {
  fs::path folder = freshFolder("bad-script");
  ScriptRun run = runSessionScript("adapter cga\nfrobnicate 1\n", folder);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find(":2: "), std::string::npos) << run.errors;
  EXPECT_EQ(run.transcript, "");
  EXPECT_FALSE(fs::exists(folder / "drive-c"));
}

}  // namespace
}  // namespace host::web
