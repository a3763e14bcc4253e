// The window's own commands on a live session: a picture dropped on it,
// the printer's page beside the screen (Ctrl+Alt+V) and its save
// (Ctrl+Alt+S), each told in the title for a few seconds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/live/host_keys.h"
#include "host/live/live_notice.h"
#include "host/png_reader.h"
#include "host/printout.h"
#include "host/live/live_session.h"
#include "tests/host/live_fixture.h"
#include "tests/host/png_bytes.h"
#include "tests/png_read_back.h"

namespace host::live {
namespace {

namespace fs = std::filesystem;
using live::HostKey;
using fixture::FakeClock;
using fixture::fileBytes;


fs::path freshFolder(const std::string& name) { return fixture::freshFolder("live-window", name); }


// A print of the driver, made by the script before the PC goes live.
constexpr const char* kPrintedScript =
    "printer lpt1 lpt1.prn\n"
    "run DUMPO24H CGA LPT1\n"
    "text 0 0 07h \"THE PAGE\"\n"
    "int 5\n"
    "key enter\n";

// A window's session on a fake clock; the script's lines run first.
struct WindowSession {
  FakeClock clock;
  std::ostringstream transcript, errors;
  fs::path folder;
  std::unique_ptr<LiveSession> live;

  WindowSession(const std::string& name, const std::string& script, WindowKeys keys = WindowKeys::Kept)
      : folder(freshFolder(name)) {
    fs::create_directories(folder / "out");
    SessionOptions options;
    options.outDir = folder / "out";
    options.scriptDir = folder;
    live = std::make_unique<LiveSession>(options, transcript, clock, keys);
    EXPECT_EQ(live->runScript(parseScriptChecked(script).commands, errors), 0) << errors.str();
    live->goLive();
    pass(500);
  }
  void pass(uint64_t ms) {
    for (uint64_t t = 0; t < ms; t += 10) {
      clock.ms += 10;
      live->pace();
    }
  }
  void ctrlAlt(HostKey letter) {
    live->key({HostKey::LeftCtrl, true});
    live->key({HostKey::LeftAlt, true});
    live->key({letter, true});
    live->key({letter, false});
    live->key({HostKey::LeftAlt, false});
    live->key({HostKey::LeftCtrl, false});
  }
  std::string title() { return live->snapshot().title; }
};

// ---- a dropped picture ------------------------------------------------------

struct DropCase {
  const char* name;
  const char* mode;  // the script's mode line
  // Puts the dropped thing into `folder`; returns its path.
  std::function<fs::path(const fs::path& folder)> put;
  const char* message;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

fs::path putBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}
fs::path putPicture(const fs::path& folder, int width, int height) {
  return putBytes(folder / "picture.png", test::encodedPng(test::patternImage(width, height)));
}

class LiveDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(LiveDrop, ABadFileIsToldInTheTitleAndTheScreenStays) {
  const DropCase& c = GetParam();
  WindowSession s(std::string("drop-") + c.name, std::string(c.mode) + "\n");
  fs::path dropped = c.put(s.folder);
  pc::DisplayImage before = s.live->snapshot().picture;
  std::string message = s.live->dropPicture(dropped);
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
  EXPECT_NE(s.title().find(" - " + message), std::string::npos) << s.title();
  EXPECT_EQ(s.live->snapshot().picture.rgb, before.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, LiveDrop,
    ::testing::Values(
        DropCase{"missing", "mode 6", [](const fs::path& f) { return f / "gone.png"; }, "cannot load gone.png: "},
        DropCase{"folder", "mode 6",
                 [](const fs::path& f) {
                   fs::create_directories(f / "shots.png");
                   return f / "shots.png";
                 },
                 "cannot load shots.png: not a regular file"},
        DropCase{"not_a_png", "mode 6", [](const fs::path& f) { return putBytes(f / "notes.png", "just text\n"); },
                 "notes.png: not a PNG file"},
        DropCase{"wrong_size", "mode 6", [](const fs::path& f) { return putPicture(f, 320, 200); },
                 "needs a picture of 640 x 200, not 320 x 200"},
        DropCase{"text_mode", "mode 3", [](const fs::path& f) { return putPicture(f, 640, 200); },
                 "cannot load picture.png: a picture needs a graphics mode"},
        DropCase{"fifo", "mode 6",
                 [](const fs::path& f) {
                   EXPECT_EQ(::mkfifo((f / "pipe.png").c_str(), 0600), 0);
                   return f / "pipe.png";
                 },
                 "cannot load pipe.png: not a regular file"},
        DropCase{"too_big", "mode 6",
                 [](const fs::path& f) {
                   fs::path file = putBytes(f / "huge.png", test::kPngSignature);
                   fs::resize_file(file, kMaxPictureFileBytes + 1);
                   return file;
                 },
                 "cannot load huge.png: larger than"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LiveDropOfAPicture, APictureOfTheModesSizeBecomesTheScreen) {
  WindowSession s("drop-good", "mode 6\n");
  pc::DisplayImage picture{640, 200, {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) picture.rgb.push_back(x < 320 ? 0xFFFFFFu : 0x000000u);
  }
  fs::path file = putBytes(s.folder / "half.png", test::encodedPng(picture));
  pc::DisplayImage before = s.live->snapshot().picture;
  EXPECT_EQ(s.live->dropPicture(file), "loaded half.png");
  pc::DisplayImage after = s.live->snapshot().picture;
  EXPECT_NE(after.rgb, before.rgb);
  ASSERT_EQ(after.rgb.size(), picture.rgb.size());
  EXPECT_EQ(after.rgb[0], after.rgb[199 * 640 + 319]) << "the left half is white";
  EXPECT_NE(after.rgb[0], after.rgb[199 * 640 + 639]);
  EXPECT_NE(s.title().find("loaded half.png"), std::string::npos);
}

// ---- the printer's page and its save -----------------------------------------

TEST(LivePrinterPage, CtrlAltVShowsTheLastPageAndHidesItAgain) {
  WindowSession s("page-toggle", kPrintedScript);
  EXPECT_EQ(s.live->shownPage(), nullptr);
  s.ctrlAlt(HostKey::V);
  ASSERT_TRUE(s.live->pageShown());
  const live::PagePicture* page = s.live->shownPage();
  ASSERT_NE(page, nullptr);
  PrintoutOptions options;
  pc::DisplayImage blank = drawPrintout({}, options);
  EXPECT_EQ(page->image.width, blank.width);
  EXPECT_EQ(page->image.height, blank.height);
  EXPECT_EQ(page->port, pc::PortName::Lpt1);
  EXPECT_EQ(page->bytes, fileBytes(s.folder / "out" / "lpt1.prn").size());
  EXPECT_NE(page->image.rgb, blank.rgb) << "the print is on it";
  s.ctrlAlt(HostKey::V);
  EXPECT_FALSE(s.live->pageShown());
  EXPECT_EQ(s.live->shownPage(), nullptr);
}

TEST(LivePrinterPage, WithoutAPrinterTheToggleSaysSo) {
  WindowSession s("page-no-printer", "adapter cga\n");
  s.ctrlAlt(HostKey::V);
  EXPECT_FALSE(s.live->pageShown());
  EXPECT_NE(s.title().find("no printer is attached"), std::string::npos) << s.title();
}

TEST(LivePrinterPage, TheLetterAloneStillReachesThePc) {
  WindowSession s("page-plain-v", "printer lpt1 lpt1.prn\n");
  s.live->key({HostKey::V, true});
  s.pass(30);
  s.live->key({HostKey::V, false});
  s.pass(200);
  EXPECT_FALSE(s.live->pageShown());
  std::string prompt;
  for (const std::string& line : s.live->pc().video().screenLines()) {
    if (line.find(">") != std::string::npos) prompt = line;
  }
  EXPECT_NE(prompt.find(">v"), std::string::npos) << prompt;
}

// A terminal draws no page: Ctrl+Alt+V and S are the PC's keys there.
TEST(LivePrinterPage, WithTheWindowKeysPassedOnCtrlAltVReachesThePc) {
  WindowSession s("page-keys-passed-on", "printer lpt1 lpt1.prn\n", WindowKeys::PassedOn);
  s.ctrlAlt(HostKey::V);
  s.ctrlAlt(HostKey::S);
  s.pass(200);
  EXPECT_FALSE(s.live->pageShown());
  EXPECT_EQ(s.title().find("saved"), std::string::npos) << s.title();
  EXPECT_FALSE(fs::exists(s.folder / "out" / "lpt1-printout-1.png")) << "nothing was saved";
}

TEST(LivePrinterSave, CtrlAltSSavesTheWholePrintoutUnderANewNameEachTime) {
  WindowSession s("save-twice", kPrintedScript);
  fs::path out = s.folder / "out";
  s.ctrlAlt(HostKey::S);
  fs::path first = out / "lpt1-printout-1.png";
  ASSERT_TRUE(fs::is_regular_file(first)) << s.title();
  EXPECT_NE(s.title().find("saved " + first.string()), std::string::npos) << s.title();
  PrintoutOptions options;
  pc::DisplayImage expected = drawPrintout(fileBytes(out / "lpt1.prn"), options);
  pc::DisplayImage saved = pc::test::readPngFile(first);
  EXPECT_EQ(saved.width, expected.width);
  EXPECT_EQ(saved.height, expected.height);
  EXPECT_EQ(saved.rgb, expected.rgb);

  std::string firstBytes = fileBytes(first);
  std::ofstream(out / "lpt1-printout-2.png") << "the user's own";
  EXPECT_EQ(s.live->savePrintout(), "saved " + (out / "lpt1-printout-3.png").string());
  EXPECT_EQ(fileBytes(first), firstBytes);
  EXPECT_EQ(fileBytes(out / "lpt1-printout-2.png"), "the user's own");
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_NE(entry.path().extension(), ".part") << "nothing half-written is left";
  }

  s.pass(live::TransientNotice::kShownMs);
  EXPECT_EQ(s.title().find("saved"), std::string::npos) << s.title();
}

TEST(LivePrinterSave, AFolderThatCannotTakeThePictureIsToldAndNothingThrows) {
  WindowSession s("save-refused", kPrintedScript);
  fs::path out = s.folder / "out";
  // Every name taken by a folder: the save says so.
  for (int n = 1; n <= 999; ++n) fs::create_directory(out / ("lpt1-printout-" + std::to_string(n) + ".png"));
  std::string message = s.live->savePrintout();
  EXPECT_EQ(message, "cannot save LPT1's printout: 999 saved ones are there already");
  EXPECT_NE(s.title().find(message), std::string::npos);
}

}  // namespace
}  // namespace host::live
