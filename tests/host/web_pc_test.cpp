// The browser page's PC, natively: its set-up from the page's controls,
// the keys it is given by name and text, and the scripts run beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/live/live_scale.h"
#include "host/sample_files.h"
#include "host/web/page_files.h"
#include "host/web/web_pc.h"
#include "tests/host/live_fixture.h"

namespace host::web {
namespace {

namespace fs = std::filesystem;

using live::fixture::FakeClock;
constexpr auto fileText = live::fixture::fileBytes;
fs::path freshFolder(const std::string& name) { return live::fixture::freshFolder("web-pc", name); }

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

TEST(WebPc, SamplesShowAndAGivenPictureLandsOnTheDriveAndTheScreen) {
  FakeClock clock;
  fs::path folder = freshFolder("pictures");
  PageFiles given(folder / "given");
  WebPc pc(WebPcSetup{folder / "pc", "cga", 24, given.pictures()}, clock);
  ASSERT_TRUE(untilWaiting(pc, clock));

  const pc::DisplayImage red{4, 2, std::vector<uint32_t>(8, 0xFF40FF)};  // magenta's nearest
  EXPECT_EQ(pc.showPicture("../rot.png", "red bytes", red), "C:\\ROT.PNG") << "a text mode shows no picture";
  EXPECT_EQ(fileText(folder / "pc" / "drive-c" / "ROT.PNG"), "red bytes");

  ASSERT_EQ(pc.typeText("SHOW CGA.PNG\n"), std::nullopt);
  ASSERT_TRUE(untilWaiting(pc, clock));
  pc::DisplayImage shown = pc.snapshot().picture;  // 320 dots each drawn twice as wide
  ASSERT_GT(shown.width, 0);
  EXPECT_EQ(shown.rgb, live::scaleNearest(cgaSamplePicture(), shown.width, shown.height).rgb)
      << "SHOW found the sample's dots in the book";

  EXPECT_EQ(pc.showPicture("rot.png", "other red bytes", red), "C:\\ROT~1.PNG, shown in mode 4");
  EXPECT_EQ(fileText(folder / "pc" / "drive-c" / "ROT.PNG"), "red bytes") << "the first file stays";
  shown = pc.snapshot().picture;
  EXPECT_EQ(size_t(std::count(shown.rgb.begin(), shown.rgb.end(), shown.rgb[0])), shown.rgb.size())
      << "fitted: every dot red's nearest colour";
  EXPECT_NE(shown.rgb[0], 0u);
}

// The driver loaded at the prompt, an ECHO line, PrtSc and the menu's
// Enter: a print job, with its start and end tones.
void printAtThePrompt(WebPc& pc, FakeClock& clock, const std::string& driver) {
  ASSERT_TRUE(untilWaiting(pc, clock));
  ASSERT_EQ(pc.typeText(driver + " CGA LPT1\nECHO Seite"), std::nullopt);
  for (const char* key : {"enter", "prtsc", "enter"}) {
    ASSERT_TRUE(untilWaiting(pc, clock)) << key;
    ASSERT_EQ(pc.pressKey(key), std::nullopt);
  }
  ASSERT_TRUE(untilWaiting(pc, clock));
}

TEST(WebPc, ThePrinterPageAppearsAfterAPrint) {
  FakeClock clock;
  WebPc pc(WebPcSetup{freshFolder("page"), "cga", 9}, clock);
  ASSERT_TRUE(untilWaiting(pc, clock));
  const live::PagePicture* before = pc.printerPage();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->bytes, 0u);
  printAtThePrompt(pc, clock, "DUMPO9");
  clock.ms += live::PageView::kMinIntervalMs;
  const live::PagePicture* page = pc.printerPage();
  ASSERT_NE(page, nullptr);
  EXPECT_GT(page->bytes, 100u);
  EXPECT_EQ(page->bytes, pc.printerBytes("lpt1").size());
  EXPECT_GT(page->image.width, 0);
  EXPECT_GT(page->serial, 0u);
}

TEST(WebPc, ThePrintJobsTonesAreHeard) {
  FakeClock clock;
  WebPc pc(WebPcSetup{freshFolder("sound"), "cga", 24}, clock);
  ASSERT_TRUE(untilWaiting(pc, clock));
  EXPECT_TRUE(pc.takeSound(0).empty()) << "silent at the prompt";
  printAtThePrompt(pc, clock, "DUMPO24H");
  std::vector<int16_t> heard = pc.takeSound(0);  // the end tones, just before the prompt came back
  ASSERT_FALSE(heard.empty());
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; }));
}

TEST(WebPc, ScriptsReadTheGivenFilesAndShowTheirPictures) {
  fs::path folder = freshFolder("given-script");
  PageFiles given(folder / "given");
  pc::DisplayImage ega = egaSamplePicture();
  given.give("bild.png", "not a PNG at all", ega);  // the page decoded it; its bytes are the page's business
  struct Case {
    const char* script;
    int exitCode;
    const char* has;  // in the transcript, or in the errors of a failed run
  };
  const Case cases[] = {
      {"adapter ega-64\nmode 10h\nload-image bild.png\nscreen\n", 0, ""},
      {"adapter cga\nmode 4\nload-image bild.png\n", 1, "needs a picture of 320x200, not 640x350"},
      {"adapter cga\nmode 4\nload-image ../given/bild.png\n", 1, ""},
      {"adapter ega-64\nmode 10h\nload-image missing.png\n", 1, "missing.png"},
      {"adapter cga\nrun SHOW RECHNUNG.TXT\n", 0, "Kein PNG-Bild"},  // bytes the book does not know
      {"adapter ega-64\nrun SHOW CGA.PNG\nscreen\n", 0, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    ScriptRun run = runSessionScript(c.script, folder / ("run-" + std::to_string(++n)), given.folder(),
                                     decoderOf(given.pictures()));
    EXPECT_EQ(run.exitCode == 0 ? 0 : 1, c.exitCode) << c.script << run.errors << run.transcript;
    EXPECT_NE((run.exitCode == 0 ? run.transcript : run.errors).find(c.has), std::string::npos)
        << c.script << run.errors;
  }
}

}  // namespace
}  // namespace host::web
