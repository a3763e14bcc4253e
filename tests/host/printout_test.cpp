#include "host/printout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/host_files.h"
#include "host/printout_paper.h"
#include "tests/png_read_back.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Letter paper at 180 dpi, whose geometry the cases below count in.
constexpr int kWidth = 1530;
constexpr int kPage = 1980;
constexpr int kMargin = 45;  // column 0 of the head on the paper
constexpr uint32_t kWhite = 0xFFFFFF;

fs::path pictureFile() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "_" + test->name() + ".png";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // One folder per process: other runs of these tests may be going on.
  fs::path dir = fs::temp_directory_path() / ("printout-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

PrintoutOptions letter(int pins = 24) {
  PrintoutOptions options;
  options.pins = pins;
  options.paper = "letter";
  return options;
}

pc::DisplayImage render(const std::string& bytes, int pins = 24) {
  fs::path file = pictureFile();
  renderPrintoutPicture(bytes, letter(pins), file);
  pc::DisplayImage image = pc::test::readPngFile(file);
  fs::remove(file);
  std::error_code ignored;
  fs::remove(file.parent_path(), ignored);  // only once it is empty
  return image;
}

uint32_t at(const pc::DisplayImage& image, int x, int y) {
  return image.rgb[size_t(y) * size_t(image.width) + size_t(x)];
}

// The inked rectangle of rows [top, bottom) of the picture, x counted from
// the head's column 0.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < 0; }
};

Box inkedBox(const pc::DisplayImage& image, int top = 0, int bottom = -1) {
  if (bottom < 0) bottom = image.height;
  Box box;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (at(image, x, y) == kWhite) continue;
      box.left = std::min(box.left, x - kMargin);
      box.right = std::max(box.right, x - kMargin);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

int inkedPixels(const pc::DisplayImage& image) {
  int n = 0;
  for (uint32_t c : image.rgb) n += c != kWhite;
  return n;
}

// The picture with only the dots that hold more than about a third of a
// layer of ink: the soft edge of a pin's dot fades out beyond them.
pc::DisplayImage clearlyInked(pc::DisplayImage image) {
  for (uint32_t& c : image.rgb) {
    int darkest = std::min({int(c >> 16), int(c >> 8 & 0xFF), int(c & 0xFF)});
    if (darkest >= 160) c = kWhite;
  }
  return image;
}

std::string esc(const std::string& s) { return "\x1b" + s; }

std::string repeated(const std::string& s, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += s;
  return all;
}

// One 24-dot column at 180 per inch with only the top dot.
const std::string kTopDot = esc("*\x27\x01\x00\x80\x00\x00"s);

TEST(PrintoutPaper, BlankStreamIsOneWhitePage) {
  pc::DisplayImage image = render("");
  EXPECT_EQ(image.width, kWidth);
  EXPECT_EQ(image.height, kPage);
  EXPECT_TRUE(inkedBox(image).empty());
}

TEST(PrintoutText, TwoPitchesOnTwoLines) {
  // 10 cpi is 18 dots a character, 12 cpi 15; the line feed is 1/6 inch.
  pc::DisplayImage image = clearlyInked(render(esc("P") + "HHHH\r\n" + esc("M") + "HHHH\r\n"));
  Box first = inkedBox(image, 0, 30);
  Box second = inkedBox(image, 30, 60);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(first.left, 0);
  EXPECT_GT(first.right, 3 * 18);
  EXPECT_LT(first.right, 4 * 18);
  EXPECT_EQ(second.left, 0);
  EXPECT_GT(second.right, 3 * 15);
  EXPECT_LT(second.right, 4 * 15);
  EXPECT_EQ(second.top - first.top, 30);
}

TEST(PrintoutText, DelIsAControlCodeThatPrintsNothing) {
  // DEL between two letters neither inks nor moves the head.
  EXPECT_EQ(render("AB\r\n").rgb, render("A\x7f" "B\r\n").rgb);
  EXPECT_TRUE(inkedBox(render("\x7f\x7f\r\n")).empty());
}

TEST(PrintoutText, PitchCommandsSetTheCharacterWidth) {
  struct Case {
    const char* name;
    std::string setup;
    double cell;  // paper dots per character
  } cases[] = {
      {"pitch 10", esc("P"), 18},
      {"pitch 12", esc("M"), 15},
      {"pitch 15", esc("g"), 12},
      {"10 condensed is 17.1", esc("P") + "\x0f", 10.5},
      {"12 condensed is 20", esc("M") + "\x0f", 9},
      {"condensed cancelled", esc("M") + "\x0f\x12", 15},
      {"double width", esc("P") + esc("W\x01"), 36},
      {"reset gives 10 cpi", esc("M") + "\x0f" + esc("W1") + esc("@"), 18},
      {"master select elite", esc("!\x01"), 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box = inkedBox(render(c.setup + std::string(10, 'H')));
    ASSERT_FALSE(box.empty());
    EXPECT_GT(box.right, 9 * c.cell);
    EXPECT_LT(box.right, 10 * c.cell);
  }
}

TEST(PrintoutText, StylesChangeTheInk) {
  const std::string text = "IIII";
  pc::DisplayImage plain = render(text);
  Box plainBox = inkedBox(plain);

  pc::DisplayImage bold = render(esc("E") + text);
  EXPECT_GT(inkedPixels(bold), inkedPixels(plain)) << "bold prints thicker";

  Box underlined = inkedBox(clearlyInked(render(esc("-\x01") + text)));
  EXPECT_GT(underlined.bottom, plainBox.bottom);
  EXPECT_LE(underlined.bottom, 29) << "the underline stays within the line";
  EXPECT_EQ(underlined.left, 0) << "the underline runs under the whole cell";

  pc::DisplayImage italic = render(esc("4") + text);
  Box italicTop = inkedBox(italic, plainBox.top, plainBox.top + 1);
  Box plainTop = inkedBox(plain, plainBox.top, plainBox.top + 1);
  EXPECT_GT(italicTop.left, plainTop.left) << "italics lean to the right at the top";
  EXPECT_EQ(inkedBox(render(esc("4") + esc("5") + text)).right, plainBox.right);
}

TEST(PrintoutColour, OverprintedStrikesMixLikeInk) {
  struct Case {
    const char* name;
    std::vector<int> strikes;  // ribbon colours, one full block each, same place
    bool (*looksRight)(int r, int g, int b);
  } cases[] = {
      {"yellow", {4}, [](int r, int g, int b) { return r > 200 && g > 200 && b < 80; }},
      {"yellow then magenta is red", {4, 1},
       [](int r, int g, int b) { return r > 180 && g < 80 && b < 60; }},
      {"magenta then cyan is violet", {1, 2},
       [](int r, int g, int b) { return r < 60 && g < 60 && b > 100; }},
      {"yellow then cyan is green", {4, 2},
       [](int r, int g, int b) { return g > 90 && r < 50 && b < 50; }},
      // The dots of a solid area overlap a little: one strike of black is
      // a dark grey, not yet black.
      {"black once is dark grey", {0},
       [](int r, int g, int b) { return r == g && g == b && r > 25 && r < 100; }},
      {"black twice is darker", {0, 0},
       [](int r, int g, int b) { return r == g && g == b && r < 30; }},
      {"an unknown colour keeps the last one", {4, 9},
       [](int r, int g, int b) { return r > 200 && g > 180 && b < 20; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stream;
    for (int colour : c.strikes) stream += esc("r") + char(colour) + "\xdb\r";
    uint32_t rgb = at(render(stream), kMargin + 9, 10);
    int r = int(rgb >> 16), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    EXPECT_TRUE(c.looksRight(r, g, b)) << std::hex << rgb;
  }
}

TEST(PrintoutBitImage, ColumnsLandAtTheirDensityAndDotRow) {
  struct Case {
    const char* name;
    int pins;
    std::string stream;
    int x, y;  // top left of the only ink
  } cases[] = {
      {"24-dot 180/inch top dot", 24, esc("*\x27\x0b\x00"s) + std::string(30, '\0') + "\x80\0\0"s,
       10, 0},
      {"24-dot bottom dot", 24, esc("*\x27\x01\x00\x00\x00\x01"s), 0, 23},
      {"24-dot 120/inch", 24, esc("*\x21\x0b\x00"s) + std::string(30, '\0') + "\0\x80\0"s, 15,
       8},
      {"24-dot 360/inch", 24, esc("*\x28\x0b\x00"s) + std::string(30, '\0') + "\x80\0\0"s, 5,
       0},
      {"8-dot 60/inch on 24 pins, bottom dot", 24, esc("*\x00\x04\x00\0\0\0\x01"s), 9, 21},
      {"8-dot 80/inch on 24 pins", 24, esc("*\x04\x05\x00\0\0\0\0\x40"s), 9, 3},
      {"8-dot 60/inch on 9 pins, bottom dot", 9, esc("*\x00\x04\x00\0\0\0\x01"s), 9, 17},
      {"8-dot 120/inch on 9 pins", 9, esc("*\x01\x0b\x00"s) + std::string(10, '\0') + "\x40", 15,
       2},
      {"older 8-dot command", 24, esc("L\x0b\x00"s) + std::string(10, '\0') + "\x80", 15, 0},
      {"the head moves on by the columns sent", 24,
       esc("*\x00\x05\x00"s) + std::string(5, '\0') + kTopDot, 15, 0},
      {"a carriage return brings it back", 24,
       esc("*\x00\x05\x00"s) + std::string(5, '\0') + "\r" + kTopDot, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box = inkedBox(clearlyInked(render(c.stream, c.pins)));
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.left, c.x);
    EXPECT_EQ(box.top, c.y);
    // A dot of 24 pins is about 1/120 inch, one of 9 pins 1/75; a 24-pin
    // head strikes a dot of an 8-dot image as a block of pins 1/60 inch
    // high.
    const bool eightDot = c.stream[1] == 'L' || (c.stream[1] == '*' && c.stream[2] < 32);
    int largest = c.pins == 9 || eightDot ? 3 : 2;
    EXPECT_LT(box.right - box.left, largest);
    EXPECT_LT(box.bottom - box.top, largest);
  }
}

TEST(PrintoutBitImage, FullAreasPrintSolidAndSparseDotsGrey) {
  auto image = [](int mode, const std::string& column, const std::string& gap) {
    std::string columns;
    for (int i = 0; i < 100; ++i) columns += i % 2 ? gap : column;
    return esc("*"s + char(mode) + "\x64\x00"s) + columns;
  };
  struct Case {
    const char* name;
    int pins;
    std::string stream;
    double least, most;  // share of the inked rectangle that has ink
  } cases[] = {
      {"24-dot full", 24, image(39, "\xff\xff\xff", "\xff\xff\xff"), 1, 1},
      {"8-dot full on 9 pins", 9, image(1, "\xff", "\xff"), 1, 1},
      // One pass of 9 pins leaves a pinhole between four dots, no bars.
      {"8-dot full at 80 per inch on 9 pins", 9, image(4, "\xff", "\xff"), 0.93, 1},
      {"8-dot full at 80 per inch on 24 pins", 24, image(4, "\xff", "\xff"), 1, 1},
      {"8-dot full at 60 per inch on 24 pins", 24, image(0, "\xff", "\xff"), 1, 1},
      {"24-dot every other dot and column", 24, image(33, "\xaa\xaa\xaa", "\0\0\0"s), 0.15, 0.45},
      {"8-dot every other dot and column on 9 pins", 9, image(1, "\xaa", "\0"s), 0.15, 0.45},
      {"8-dot every other dot and column on 24 pins", 24, image(0, "\xaa", "\0"s), 0.05, 0.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::DisplayImage picture = clearlyInked(render(c.stream, c.pins));
    Box box = inkedBox(picture);
    double area = double(box.right - box.left + 1) * (box.bottom - box.top + 1);
    double share = inkedPixels(picture) / area;
    EXPECT_GE(share, c.least);
    EXPECT_LE(share, c.most);
  }
}

TEST(PrintoutFeed, PaperMovesByTheFeedUnitOfTheHead) {
  struct Case {
    const char* name;
    int pins;
    std::string feed;
    int y;
  } cases[] = {
      {"24 pins: 1/180 inch", 24, esc("J\xb4"), 180},
      {"9 pins: 1/216 inch", 9, esc("J\xd8"), 180},
      {"9 pins: small feeds add up", 9, repeated(esc("J\x01"), 6), 5},
      {"two feeds", 24, esc("J\x64") + esc("J\x50"), 180},
      {"line feed is 1/6 inch", 24, "\r\n\n", 60},
      {"line spacing n/180", 24, esc("3\x14") + "\n", 20},
      {"line spacing n/216 on 9 pins", 9, esc("3\x24") + "\n", 30},
      {"line spacing 1/8 inch", 24, esc("0") + "\n\n", 45},
      {"reset keeps the position", 24, esc("J\x0a") + esc("@"), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box box = inkedBox(clearlyInked(render(c.feed + kTopDot, c.pins)));
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.top, c.y);
  }
}

TEST(PrintoutPaper, FormFeedsStartNewPages) {
  struct Case {
    const char* name;
    std::string stream;
    int pages;
    int inkTop;  // picture row of the topmost ink on the last page
  } cases[] = {
      {"second page", kTopDot + "\x0c" + kTopDot, 2, kPage},
      {"a last form feed adds no blank page", kTopDot + "\x0c", 1, 0},
      {"a blank page between", "\x0c\x0c" + kTopDot, 3, 2 * kPage},
      {"feeding past the bottom goes on to the next page",
       repeated(esc("J\xff"), 9) + kTopDot,
       2, 9 * 255},
      {"ESC C sets the page length in lines", esc("C\x06") + "\x0c" + kTopDot, 1, 180},
      {"ESC C 0 sets it in inches", esc("C\x00\x05"s) + "\x0c\x0c\x0c" + kTopDot, 2, 3 * 5 * 180},
      {"ESC C makes the current line the top of form", esc("J\x0a") + esc("C\x01") + "\x0c" + kTopDot, 1, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::DisplayImage image = clearlyInked(render(c.stream));
    EXPECT_EQ(image.height, c.pages * kPage) << "the pages stand one below the other, no gap between";
    Box last = inkedBox(image, (c.pages - 1) * kPage, image.height);
    EXPECT_EQ(last.top, c.inkTop);
  }
}

TEST(PrintoutErrors, ClearMessagesForWhatCannotBeRendered) {
  struct Case {
    const char* name;
    std::string stream;
    int pins;
    fs::path file;
    std::string reason;
  } cases[] = {
      {"too many pages", std::string(20, '\x0c') + "A", 24, pictureFile(), "20 pages"},
      {"unknown head", "A", 12, pictureFile(), "24 or 9 pins"},
      {"unwritable file", "A", 24, fs::temp_directory_path() / "no-such-dir" / "x.png",
       "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      renderPrintout(c.stream, letter(c.pins), c.file);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(c.file));
  }
  EXPECT_EQ(render(std::string(19, '\x0c') + "A").height, 20 * kPage);
}

TEST(PrintoutRobustness, CutOffAndUnknownCommandsNeverReadPastTheEnd) {
  const std::string streams[] = {
      esc(""),       esc("*"),          esc("*\x27"),     esc("*\x27\x05"),
      esc("*\x27\x05\x00\x80"s), esc("K\x10"), esc("("),   esc("(c\x08\x00"s),
      esc("^\x00\x04\x00\x01"s), esc("D\x05"), esc("C"), esc("C\x00"s),
      esc("r"),      esc("!"),          esc("$\x01"),     esc("\x7f"),
  };
  for (const std::string& s : streams) {
    SCOPED_TRACE(testing::PrintToString(s));
    EXPECT_EQ(render(s).height, kPage);
  }
  // An unknown sequence takes its letter only: the text after it prints.
  EXPECT_FALSE(inkedBox(render(esc("\x7f") + "H")).empty());
  // Arguments of a command that changes nothing visible are not text.
  EXPECT_TRUE(inkedBox(render(esc("xH") + esc("kH") + esc("$HH"))).empty());
}

TEST(PrintoutRobustness, RandomBytesNeitherCrashNorRunAway) {
  std::mt19937 random(1234);
  // Plain noise, and noise rich in escapes, bit-image commands and feeds.
  const std::string favourites = "\x1b*\x27\x21\x00\x04JrW\x0c\x0a\x0d\xff"s;
  for (int run = 0; run < 12; ++run) {
    std::string bytes(20000, '\0');
    for (char& b : bytes) {
      b = run % 2 ? favourites[random() % favourites.size()] : char(random() & 0xFF);
    }
    SCOPED_TRACE(run);
    try {
      render(bytes, run % 3 ? 24 : 9);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("pages"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace host

namespace host {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, so that what a rendering leaves in it can
// be listed.
class PrintoutFiles : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          (std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir)) all.push_back(entry.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
  void earlierPicture(const fs::path& file) const { std::ofstream(file, std::ios::binary) << "an earlier run"; }
};

std::string failureOf(const std::string& bytes, const PrintoutOptions& options, const fs::path& png) {
  try {
    renderPrintout(bytes, options, png);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST_F(PrintoutFiles, ThePageLimitIsNamedWithTheOptionThatRaisesIt) {
  struct Case {
    int maxPages;
    int formFeeds;  // before the last character: its page is formFeeds + 1
    std::string message;  // empty: rendered
  } cases[] = {
      {3, 3, "the printout runs past 3 pages, the limit (raise it with --max-pages N)"},
      {3, 2, ""},
      {1, 1, "the printout runs past 1 page, the limit (raise it with --max-pages N)"},
      {1, 0, ""},
      {21, 20, ""},
      {0, 0, "printout: the page limit must be at least 1, not 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxPages << " pages, " << c.formFeeds << " form feeds");
    fs::path png = dir / "paper.png";
    PrintoutOptions options;
    options.maxPages = c.maxPages;
    EXPECT_EQ(failureOf(std::string(size_t(c.formFeeds), '\x0c') + "A", options, png), c.message);
    if (c.message.empty()) {
      const std::vector<std::string> files = names();
      ASSERT_EQ(files.size(), size_t(c.formFeeds + 1));
      EXPECT_EQ(files.front(), c.formFeeds == 0 ? "paper.png" : "paper-1.png");
      EXPECT_EQ(pc::test::readPngFile(dir / files.back()).height, 2160) << "a 12-inch sheet of continuous form";
    }
    for (const std::string& file : names()) fs::remove(dir / file);
  }
  EXPECT_EQ(PrintoutOptions{}.maxPages, 20);
}

TEST_F(PrintoutFiles, AFailedRenderingLeavesNoPictureBehind) {
  struct Case {
    const char* name;
    std::string stream;
    PrintoutOptions options;
  } cases[] = {
      {"past the page limit", std::string(3, '\x0c') + "A", PrintoutOptions{24, 2}},
      {"unknown head", "A", PrintoutOptions{12, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path png = dir / "paper.png";
    earlierPicture(png);
    EXPECT_NE(failureOf(c.stream, c.options, png), "");
    EXPECT_EQ(names(), std::vector<std::string>{}) << "neither the earlier picture nor a part of this one";
  }
}

TEST_F(PrintoutFiles, ASuccessfulRenderingReplacesTheEarlierPictureWhole) {
  fs::path png = dir / "paper.png";
  earlierPicture(png);
  renderPrintout("A", PrintoutOptions{}, png);
  EXPECT_EQ(names(), std::vector<std::string>{"paper.png"});
  EXPECT_EQ(pc::test::readPngFile(png).height, 2160);
}

TEST_F(PrintoutFiles, AFolderInThePlaceOfThePictureIsRefusedAndKept) {
  fs::path png = dir / "paper.png";
  fs::create_directory(png);
  std::ofstream(png / "inside.txt") << "kept";
  std::string message = failureOf("A", PrintoutOptions{}, png);
  EXPECT_NE(message.find("cannot write " + png.string()), std::string::npos) << message;
  EXPECT_EQ(names(), std::vector<std::string>{"paper.png"}) << "no part of the picture is left";
  EXPECT_TRUE(fs::exists(png / "inside.txt"));
}

TEST_F(PrintoutFiles, AnUnwritableFolderIsReportedUnderTheTargetsName) {
  fs::path png = dir / "missing" / "paper.png";
  std::string message = failureOf("A", PrintoutOptions{}, png);
  EXPECT_EQ(message.rfind("cannot write " + png.string() + ": ", 0), 0u) << message;
  EXPECT_EQ(message.find(".part"), std::string::npos) << message;
}

}  // namespace
}  // namespace host

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(PrintoutPaperFormats, EachPaperHasItsSizeAtEachResolution) {
  struct Case {
    const char* paper;
    int dpi;
    int width, height;  // dots of one sheet
  } cases[] = {
      {"fanfold", 180, 1701, 2160},  // 240 mm x 12 inch
      {"fanfold", 90, 850, 1080},    {"fanfold", 720, 6803, 8640},
      {"a4", 180, 1488, 2105},       // 210 x 297 mm
      {"a4", 360, 2976, 4209},       {"letter", 180, 1530, 1980},
      {"letter", 720, 6120, 7920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paper << " at " << c.dpi);
    PrintoutOptions options;
    options.paper = c.paper;
    options.dpi = c.dpi;
    EXPECT_EQ(pageWidthDots(options), c.width);
    EXPECT_EQ(pageHeightDots(options), c.height);
    pc::DisplayImage blank = drawPrintout("", options);
    EXPECT_EQ(blank.width, c.width);
    EXPECT_EQ(blank.height, c.height);
  }
  EXPECT_EQ(PrintoutOptions{}.paper, "fanfold");
  EXPECT_EQ(PrintoutOptions{}.dpi, 180);
}

TEST(PrintoutPaperFormats, UnknownPapersAndResolutionsAreRefusedByName) {
  struct Case {
    const char* paper;
    int dpi;
    const char* message;
  } cases[] = {
      {"legal", 180, "printout: the paper is fanfold, a4 or letter, not legal"},
      {"", 180, "printout: the paper is fanfold, a4 or letter, not "},
      {"fanfold", 300, "printout: the resolution is 90, 180, 360 or 720 dpi, not 300"},
      {"a4", 0, "printout: the resolution is 90, 180, 360 or 720 dpi, not 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PrintoutOptions options;
    options.paper = c.paper;
    options.dpi = c.dpi;
    try {
      drawPrintout("A", options);
      ADD_FAILURE() << "drawn";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_THROW(pageHeightDots(options), std::runtime_error);
  }
}

TEST(PrintoutPaperFormats, TheHeadKeepsItsPlaceInInchesAtEveryResolution) {
  // A dot an inch right and an inch down from column 0 of a letter sheet,
  // whose column 0 is a quarter inch in.
  const std::string stream = "\x1b" "J\xb4" "\x1b*\x27\xb5\x00"s + std::string(180 * 3, '\0') + "\x80\0\0"s;
  for (int dpi : {90, 180, 360, 720}) {
    SCOPED_TRACE(dpi);
    PrintoutOptions options;
    options.paper = "letter";
    options.dpi = dpi;
    pc::DisplayImage image = drawPrintout(stream, options);
    // The dot's centre, its ink weighed: half a dot row (1/360 inch) past
    // the place of its pin. It is placed to an eighth of a paper dot; the
    // weighing of a dot smaller than a paper dot (90 dpi) is rougher.
    double sum = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        double ink = 255 - (image.rgb[size_t(y) * size_t(image.width) + size_t(x)] & 0xFF);
        sum += ink;
        sumX += ink * (x + 0.5);
        sumY += ink * (y + 0.5);
      }
    }
    ASSERT_GT(sum, 0);
    EXPECT_NEAR(sumX / sum, (1.25 + 1.0 / 360) * dpi, 0.3);
    EXPECT_NEAR(sumY / sum, (1 + 1.0 / 360) * dpi, 0.3);
  }
}

TEST(PrintoutPaperFormats, FanfoldShowsItsTractorStripsAndCutSheetsDoNot) {
  auto greyDots = [](const pc::DisplayImage& image, int fromX, int toX) {
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = fromX; x < toX; ++x) n += image.rgb[size_t(y) * size_t(image.width) + size_t(x)] != 0xFFFFFF;
    }
    return n;
  };
  PrintoutOptions options;
  pc::DisplayImage fanfold = drawPrintout("", options);
  const int strip = 90;  // half an inch at 180 dpi
  EXPECT_GT(greyDots(fanfold, 0, strip), 24 * 200) << "24 feed holes down the left strip";
  EXPECT_GT(greyDots(fanfold, fanfold.width - strip, fanfold.width), 24 * 200) << "and down the right";
  EXPECT_EQ(greyDots(fanfold, strip + 1, fanfold.width - strip - 1), 0) << "the paper between is white";
  options.paper = "a4";
  pc::DisplayImage a4 = drawPrintout("", options);
  EXPECT_EQ(greyDots(a4, 0, a4.width), 0);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

namespace fs = std::filesystem;

class PrintoutPages : public PrintoutFiles {
 protected:
  void leave(const std::string& name) const { std::ofstream(dir / name) << "an earlier run"; }
};

std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

TEST_F(PrintoutPages, PagesGetANumberEachAndAnEarlierRunsPagesGo) {
  struct Case {
    const char* name;
    std::vector<std::string> earlier;
    std::string stream;
    std::vector<std::string> files;
  } cases[] = {
      {"one page keeps the name", {}, "A", {"paper.png"}},
      {"three pages", {}, "A\x0c" "B\x0c" "C", {"paper-1.png", "paper-2.png", "paper-3.png"}},
      {"one page after three", {"paper-1.png", "paper-2.png", "paper-3.png"}, "A", {"paper.png"}},
      {"two pages after three and one", {"paper.png", "paper-1.png", "paper-2.png", "paper-3.png"},
       "A\x0c" "B", {"paper-1.png", "paper-2.png"}},
      {"other files stay", {"paper-x.png", "paper-5.png", "paper.txt"}, "A",
       {"paper-5.png", "paper-x.png", "paper.png", "paper.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& file : c.earlier) leave(file);
    std::vector<fs::path> written = renderPrintout(c.stream, PrintoutOptions{}, dir / "paper.png");
    EXPECT_EQ(names(), c.files);
    for (const fs::path& file : written) EXPECT_EQ(pc::test::readPngFile(file).height, 2160);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

TEST_F(PrintoutPages, APdfHasAPageEachOfThePapersTrueSize) {
  if (output("command -v pdfinfo").empty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  struct Case {
    const char* paper;
    int dpi;
    std::string stream;
    const char* pages;
    const char* size;  // in points
  } cases[] = {
      {"fanfold", 180, "A\x0c" "B\x0c" "C", "Pages:           3", "Page size:       680.315 x 864 pts"},
      {"a4", 90, "A", "Pages:           1", "Page size:       595.276 x 841.89 pts (A4)"},
      {"letter", 360, "A\x0c" "B", "Pages:           2", "Page size:       612 x 792 pts (letter)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    PrintoutOptions options;
    options.paper = c.paper;
    options.dpi = c.dpi;
    const fs::path pdf = dir / "paper.pdf";
    EXPECT_EQ(renderPrintout(c.stream, options, pdf), std::vector<fs::path>{pdf});
    std::string info = output("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find(c.pages), std::string::npos) << info;
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
    EXPECT_EQ(names(), std::vector<std::string>{"paper.pdf"});
  }
}

TEST_F(PrintoutPages, TheSameStreamGivesTheSameFilesByteForByte) {
  const std::string stream = "\x1br\x04" "AB\x1br\x01" "AB\x0c" "CD";
  for (const char* name : {"a.pdf", "b.png"}) {
    SCOPED_TRACE(name);
    std::vector<fs::path> first = renderPrintout(stream, PrintoutOptions{}, dir / name);
    std::vector<std::string> bytes;
    for (const fs::path& f : first) bytes.push_back(readHostFile(f).value_or(""));
    std::vector<fs::path> second = renderPrintout(stream, PrintoutOptions{}, dir / name);
    ASSERT_EQ(first, second);
    for (size_t i = 0; i < second.size(); ++i) EXPECT_EQ(readHostFile(second[i]).value_or("-"), bytes[i]);
  }
}

TEST_F(PrintoutPages, AFailedPdfLeavesNothingBehind) {
  PrintoutOptions options;
  options.maxPages = 2;
  leave("paper.pdf");
  EXPECT_THROW(renderPrintout("A\x0c" "B\x0c" "C", options, dir / "paper.pdf"), PageLimitReached);
  EXPECT_EQ(names(), std::vector<std::string>{});
  EXPECT_THROW(renderPrintout("A", options, dir / "missing" / "paper.pdf"), std::runtime_error);
  EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace host
