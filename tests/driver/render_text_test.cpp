// Text prints: the exact printer bytes between beginPrint and endPrint for
// small screens, the stop rules, and the tables the job dispatches by.
#include <gtest/gtest.h>

#include <string>

#include "driver/core/job_status.h"
#include "driver/render/render.h"
#include "driver/render/text_print.h"
#include "tests/driver/render_fixture.h"

namespace dumpo::render_test {
namespace {

const std::string kShades80(80, '\xB1');

// The four pass colours that every row of a colour print selects.
Stream passColoursOnly() {
  Stream s;
  s.colour(4).colour(1).colour(2).colour(0);
  return s;
}

// ---- colour text screens ---------------------------------------------

struct ColourCase {
  const char* name;
  std::string row;  // 80 characters
  uint8_t attribute;
  uint8_t colourPrint;
  uint8_t background;
  Stream expected;  // one row
};

std::string padded(std::string_view s) {
  std::string r(s);
  r.resize(80, ' ');
  return r;
}

class ColourTextTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTextTest, PrintsRowInPasses) {
  const ColourCase& c = GetParam();
  RenderFixture f;
  f.textScreen(3, 80, 2);
  f.settings(c.colourPrint, c.background);
  for (int r = 0; r < 2; ++r) {
    for (int col = 0; col < 80; ++col) f.screen.cells[{col, r}] = {uint8_t(c.row[size_t(col)]), c.attribute};
  }
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Colour80));
  Stream both;
  both.append(c.expected).append(c.expected);
  EXPECT_EQ(f.textBody(), both.v);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ColourTextTest,
    ::testing::Values(
        // Empty screen: nothing but the line feed, plus the four colour
        // selections when printing in colour.
        ColourCase{"EmptyBw", padded(""), 0x07, 0, 0, Stream().lf()},
        ColourCase{"EmptyColour", padded(""), 0x07, 1, 0, passColoursOnly().lf()},
        // With background the black background is shaded, black pass,
        // second strike.
        ColourCase{"EmptyBwBackground", padded(""), 0x07, 0, 1, Stream().text(kShades80).cr().lf()},
        ColourCase{"EmptyColourBackground", padded(""), 0x07, 1, 1,
                   Stream().colour(4).colour(1).colour(2).colour(0).text(kShades80).cr().lf()},
        // Yellow on blue: the character twice in the yellow pass; the blue
        // background once in the magenta and the cyan pass.
        ColourCase{"YellowOnBlue", padded("A"), 0x1E, 1, 0,
                   Stream().colour(4).text("A").cr().text("A").cr().colour(1).colour(2).colour(0).lf()},
        ColourCase{"YellowOnBlueBackground", padded("A"), 0x1E, 1, 1,
                   Stream()
                       .colour(4).text("A").cr().text("A").cr()
                       .colour(1).text(kShades80).cr()
                       .colour(2).text(kShades80).cr()
                       .colour(0).lf()},
        // Grey prints black once, white dark grey twice.
        ColourCase{"GreyBw", padded("A"), 0x07, 0, 0, Stream().text("A").cr().lf()},
        ColourCase{"WhiteBw", padded("A"), 0x0F, 0, 0, Stream().text("A").cr().text("A").cr().lf()},
        // Grey on grey: the character is invisible; the grey background is
        // shaded without background, which has no strikes in colour and
        // one black strike in black and white.
        ColourCase{"GreyOnGreyColour", padded("A"), 0x77, 1, 0, passColoursOnly().lf()},
        ColourCase{"GreyOnGreyBw", padded("A"), 0x77, 0, 0, Stream().text(kShades80).cr().lf()},
        ColourCase{"GreyOnGreyBackgroundBw", padded("A"), 0x77, 0, 1, Stream().lf()},
        ColourCase{"GreyOnGreyBackgroundColour", padded("A"), 0x77, 1, 1, passColoursOnly().lf()},
        // Trailing blanks are trimmed; 7Fh, FFh and control codes are blank.
        ColourCase{"Trimmed", padded("\x7F" "B\xFF\x01" "C"), 0x07, 0, 0, Stream().text(" B  C").cr().lf()}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(ColourText, FortyColumnsPrintDoubleWidthFromFirstToLastRow) {
  RenderFixture f;
  f.textScreen(1, 40, 3);
  f.settings(0, 0);
  f.screen.put(0, 0, "A", 0x07);
  f.screen.put(39, 2, "Z", 0x07);
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Colour40));
  Stream expected;
  expected.bytes({0x1B, 0x57, 0x01}).text("A").cr().lf().lf();
  expected.text(std::string(39, ' ') + "Z").cr().lf().bytes({0x1B, 0x57, 0x00});
  EXPECT_EQ(f.textBody(), expected.v);
  // Each row reads its 40 cells through set cursor and read character.
  ASSERT_EQ(f.screen.cellsRead.size(), 120u);
  EXPECT_EQ(f.screen.cellsRead.back(), std::make_pair(uint8_t(39), uint8_t(2)));
}

TEST(ColourText, RowsAreReadOnThePageOfTheJob) {
  RenderFixture f;
  f.textScreen(3, 80, 1);
  f.ctx.set(dv::page, 2);
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Colour80));
  ASSERT_FALSE(f.screen.pagesUsed.empty());
  for (uint8_t p : f.screen.pagesUsed) EXPECT_EQ(p, 2);
}

TEST(ColourText, EgaPaletteOnA64ColourDisplayChangesTheColours) {
  RenderFixture f;
  f.textScreen(3, 80, 1);
  f.settings(1, 0);
  f.ctx.set(dv::ega64Colours, 1);
  // Register 7 holds red (rgbRGB 04h) instead of grey.
  std::array<uint8_t, 16> palette{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x04,
                                  0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  f.egaPalette(palette);
  f.screen.put(0, 0, "A", 0x07);
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Colour80));
  // Red: yellow and magenta once each.
  Stream expected;
  expected.colour(4).text("A").cr().colour(1).text("A").cr().colour(2).colour(0).lf();
  EXPECT_EQ(f.textBody(), expected.v);
}

// The row, layer and strike-line buffers are worked on in place where
// they are plain RAM and through the memory map where a device covers
// them; both must print the same bytes. The device here keeps the bytes
// in the PC's RAM, so the driver's other views still meet them.
TEST(ColourText, BuffersBehindADevicePrintWhatBuffersInPlacePrint) {
  struct PassThrough : pc::MemoryDevice {
    uint8_t* ram = nullptr;
    uint64_t accesses = 0;
    uint8_t read(uint32_t address) override {
      ++accesses;
      return ram[address];
    }
    void write(uint32_t address, uint8_t value) override {
      ++accesses;
      ram[address] = value;
    }
  };
  auto print = [](PassThrough* device) {
    RenderFixture f;
    if (device) {
      device->ram = f.m.ram();
      f.m.mapMemory(uint32_t(f.ctx.data.segment()) * 16, 0x10000, device);
    }
    f.textScreen(3, 80, 3);
    f.settings(1, 1);
    f.screen.put(0, 0, "Gelb auf Blau", 0x1E);
    f.screen.put(20, 1, "\x7F" "Rot\xFF" "x", 0x4C);
    f.screen.put(70, 2, "Weiss", 0x0F);
    runTextPrinter(f.ctx, uint8_t(TextPrinter::Colour80));
    return f.printer.bytes;
  };
  PassThrough device;
  const Bytes inPlace = print(nullptr);
  const Bytes throughTheMap = print(&device);
  EXPECT_GT(device.accesses, 0u);
  EXPECT_EQ(throughTheMap, inPlace);
}

// ---- graphics screens as characters -----------------------------------

TEST(GraphicScreenText, RecognisedCharactersPrintBlackUnrecognisedAsBlanks) {
  RenderFixture f;
  f.textScreen(6, 80, 1);
  f.settings(1, 1);  // colour and background do not matter here
  f.screen.blank = {0x00, 0x00};  // what the BIOS returns for a cell it does not know
  f.screen.put(0, 0, "A", 0x0F);
  f.screen.put(2, 0, "B", 0x0E);
  runTextPrinter(f.ctx, uint8_t(TextPrinter::GraphicText80));
  Stream expected;
  expected.colour(4).colour(1).colour(2).colour(0).text("A B").cr().lf();
  EXPECT_EQ(f.textBody(), expected.v);
}

TEST(GraphicScreenText, FortyColumnsInDoubleWidth) {
  RenderFixture f;
  f.textScreen(4, 40, 1);
  f.settings(0, 0);
  f.screen.put(0, 0, "Q", 0x03);
  runTextPrinter(f.ctx, uint8_t(TextPrinter::GraphicText40));
  Stream expected;
  expected.bytes({0x1B, 0x57, 0x01}).text("Q").cr().lf().bytes({0x1B, 0x57, 0x00});
  EXPECT_EQ(f.textBody(), expected.v);
  EXPECT_EQ(f.screen.cellsRead.size(), 40u);
}

// ---- monochrome screens ------------------------------------------------

struct MonoCase {
  const char* name;
  std::string text;
  uint8_t attribute;  // of the first cell; the rest are blanks with 07h
  Stream expected;
};

const Stream kLineEnd = Stream().cr().bytes({0x1B, 0x46, 0x1B, 0x2D, 0x00});

class MonoTextTest : public ::testing::TestWithParam<MonoCase> {};

TEST_P(MonoTextTest, PrintsAttributes) {
  const MonoCase& c = GetParam();
  RenderFixture f;
  f.textScreen(7, 80, 1);
  f.settings(1, 1);  // ignored by the monochrome printer
  f.screen.put(0, 0, c.text.substr(0, 1), c.attribute);
  if (c.text.size() > 1) f.screen.put(1, 0, c.text.substr(1), 0x07);
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Mono));
  EXPECT_EQ(f.textBody(), c.expected.v);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, MonoTextTest,
    ::testing::Values(
        MonoCase{"Underline", "A", 0x01,
                 Stream().bytes({0x1B, 0x2D, 0x01}).text("A").bytes({0x1B, 0x2D, 0x00}).repeat(' ', 79)
                     .append(kLineEnd).lf()},
        MonoCase{"BoldUnderline", "A", 0x09,
                 Stream().bytes({0x1B, 0x45, 0x1B, 0x2D, 0x01}).text("A").bytes({0x1B, 0x46, 0x1B, 0x2D, 0x00})
                     .repeat(' ', 79).append(kLineEnd).lf()},
        // Reverse video: printed, then overprinted with the shade character.
        MonoCase{"Reverse", "A", 0x70,
                 Stream().text("A").repeat(' ', 79).append(kLineEnd)
                     .bytes({0xB1}).repeat(' ', 79).append(kLineEnd).lf()},
        MonoCase{"Invisible", "A", 0x00, Stream().repeat(' ', 80).append(kLineEnd).lf()},
        // Control codes print as blanks; 7Fh as itself; no trimming.
        MonoCase{"ControlCodes", std::string("\x00\x1F\x7F" "A", 4), 0x07,
                 Stream().text("  \x7F" "A").repeat(' ', 76).append(kLineEnd).lf()}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---- stop rules ---------------------------------------------------------

TEST(TextStop, EscInTheMiddleStopsAfterThatRowAndStillEnds) {
  RenderFixture f;
  f.textScreen(3, 80, 5);
  f.settings(0, 0);
  for (int r = 0; r < 5; ++r) f.screen.put(0, r, std::string(1, char('A' + r)), 0x07);
  f.ctx.set(dv::jobFormFeed, 1);
  // Esc arrives while row 2 is read.
  f.screen.onReadCharacter = [&] {
    if (f.screen.cellsRead.size() == 2 * 80 + 10) f.keyboard.keys.push_back({0x1B, 0x01});
  };
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Colour80));
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::CancelledWhilePrinting);
  EXPECT_EQ(f.screen.cellsRead.size(), 3u * 80u);
  // Rows 0..2, then endPrint with its form feed and text reset.
  Stream expected;
  expected.text("A").cr().lf().text("B").cr().lf().text("C").cr().lf().colour(0);
  expected.bytes({0x0C, 0x1B, 0x40, 0x0D});
  const Bytes& all = f.printer.bytes;
  ASSERT_GE(all.size(), expected.v.size());
  EXPECT_EQ(Bytes(all.end() - long(expected.v.size()), all.end()), expected.v);
}

TEST(TextStop, PrinterTimeOutStopsAtTheEndOfTheRow) {
  RenderFixture f;
  f.textScreen(7, 80, 5);
  f.printer.acceptLimit = 60;  // inside the first row
  runTextPrinter(f.ctx, uint8_t(TextPrinter::Mono));
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::PrinterTimedOut);
  EXPECT_EQ(f.printer.bytes.size(), 60u);
  EXPECT_EQ(f.screen.cellsRead.size(), 80u);
}

// ---- tables ---------------------------------------------------------------

TEST(TextTables, EveryModeHasItsPrinter) {
  const std::map<uint8_t, TextPrinter> expected{
      {0x00, TextPrinter::Colour40},       {0x01, TextPrinter::Colour40},       {0x02, TextPrinter::Colour80},
      {0x03, TextPrinter::Colour80},       {0x04, TextPrinter::GraphicText40}, {0x05, TextPrinter::GraphicText40},
      {0x06, TextPrinter::GraphicText80}, {0x07, TextPrinter::Mono},          {0x0D, TextPrinter::GraphicText40},
      {0x0E, TextPrinter::GraphicText80}, {0x0F, TextPrinter::GraphicText80}, {0x10, TextPrinter::GraphicText80},
      {0x11, TextPrinter::Mono},          {0x12, TextPrinter::Mono}};
  for (const BuildProfile* p : {&kProfile24H, &kProfile24L, &kProfile9}) {
    RenderFixture f(*p);
    for (uint8_t mode = 0; mode < 0x13; ++mode) {
      auto it = expected.find(mode);
      uint8_t want = uint8_t(it == expected.end() ? TextPrinter::None : it->second);
      uint8_t got = p->isNinePin() ? f.ctx.data.byteAt(dv::dispatchTable9, uint16_t(5 * mode))
                                   : f.ctx.data.byteAt(dv::textPrinterTable, mode);
      EXPECT_EQ(got, want) << p->name << " mode " << int(mode);
    }
  }
}

}  // namespace
}  // namespace dumpo::render_test
