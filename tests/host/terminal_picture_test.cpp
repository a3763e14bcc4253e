// What the terminal draws of the PC's screen: cells of code page 437 with
// their attributes, half-block pictures in 4:3, the colours a terminal
// has, the text of a graphics screen laid over its picture.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "host/live/live_print_status.h"
#include "host/live/live_text_cells.h"
#include "host/terminal/frame_layout.h"
#include "host/terminal/half_blocks.h"
#include "host/terminal/picture_text.h"
#include "host/terminal/terminal_colours.h"
#include "host/terminal/text_cell_look.h"
#include "platform/pc.h"
#include "platform/video/display_image.h"
#include "platform/video/rom_fonts.h"
#include "tests/host/live_fixture.h"

namespace host::terminal {
namespace {

// ---- colours -------------------------------------------------------------------

TEST(TerminalColours, DepthFromColortermAndTheTerminalsCount) {
  EXPECT_EQ(colourDepthOf("truecolor", 8), ColourDepth::Direct);
  EXPECT_EQ(colourDepthOf("24bit", 256), ColourDepth::Direct);
  EXPECT_EQ(colourDepthOf("yes", 256), ColourDepth::Indexed);
  EXPECT_EQ(colourDepthOf(std::nullopt, 256), ColourDepth::Indexed);
  EXPECT_EQ(colourDepthOf(std::nullopt, 8), ColourDepth::Basic);
}

TEST(TerminalColours, EveryCubeAndGreyColourIsItsOwnNearest) {
  for (int i = 16; i < 256; ++i) EXPECT_EQ(nearestOf256(rgbOf256(i)), i) << i;
}

struct NearestCase {
  uint32_t rgb;
  int of256;
  int of8;
};

TEST(TerminalColours, ThePcsColoursFindTheirNearest) {
  const NearestCase cases[] = {
      {0x000000, 16, 0},  {0xAA0000, 124, 1}, {0x00AA00, 34, 2},  {0xAA5500, 130, 1},
      {0x0000AA, 19, 4},  {0xAAAAAA, 248, 7}, {0x555555, 240, 0}, {0xFFFF55, 227, 3},
      {0x55FFFF, 87, 6},  {0xFFFFFF, 231, 7},
  };
  for (const NearestCase& c : cases) {
    EXPECT_EQ(nearestOf256(c.rgb), c.of256) << std::hex << c.rgb;
    EXPECT_EQ(nearestOf8(c.rgb), c.of8) << std::hex << c.rgb;
    EXPECT_EQ(terminalColour(c.rgb, ColourDepth::Direct), int(c.rgb));
  }
}

// ---- text cells ------------------------------------------------------------------

struct LookCase {
  std::string name;
  uint8_t code, attribute;
  bool mono, blinkBit;
  FrameCell look;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

const uint32_t kMonoOff = pc::monoLevel(0), kMonoNormal = pc::monoLevel(1), kMonoBright = pc::monoLevel(2);

class TextCellLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(TextCellLooks, ShowTheAttributeAsTheAdapterDoes) {
  const LookCase& c = GetParam();
  live::TextScreen screen;
  screen.monochrome = c.mono;
  screen.blinkBit = c.blinkBit;
  FrameCell got = cellLook(live::TextCell{c.code, c.attribute}, screen);
  EXPECT_STREQ(got.glyph, c.look.glyph);
  EXPECT_EQ(got.fore, c.look.fore);
  EXPECT_EQ(got.back, c.look.back);
  EXPECT_EQ(got.bold, c.look.bold);
  EXPECT_EQ(got.blink, c.look.blink);
  EXPECT_EQ(got.underline, c.look.underline);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TextCellLooks,
    ::testing::Values(
        LookCase{"BrightWhiteOnBlue", 'A', 0x1F, false, true, {"A", 0xFFFFFF, 0x0000AA, true, false, false}},
        LookCase{"BlinkBitBlinks", 0x01, 0x8E, false, true, {"\u263A", 0xFFFF55, 0x000000, true, true, false}},
        LookCase{"BlinkBitBrightensTheBackground", 0xC9, 0x8E, false, false,
                 {"\u2554", 0xFFFF55, 0x555555, true, false, false}},
        LookCase{"Umlaut", 0x84, 0x07, false, true, {"\u00E4", 0xAAAAAA, 0x000000, false, false, false}},
        LookCase{"NulIsBlank", 0x00, 0x07, false, true, {" ", 0xAAAAAA, 0x000000, false, false, false}},
        LookCase{"MonoUnderline", 'u', 0x01, true, true, {"u", kMonoNormal, kMonoOff, false, false, true}},
        LookCase{"MonoBrightUnderline", 'u', 0x09, true, true, {"u", kMonoBright, kMonoOff, true, false, true}},
        LookCase{"MonoReverse", 'r', 0x70, true, true, {"r", kMonoOff, kMonoNormal, false, false, false}},
        LookCase{"MonoHidden", 'h', 0x00, true, true, {" ", kMonoOff, kMonoOff, false, false, false}},
        LookCase{"MonoBlink", 'b', 0x87, true, true, {"b", kMonoNormal, kMonoOff, false, true, false}}),
    [](const auto& c) { return c.param.name; });

// A program that reprograms the EGA's palette registers in text mode: the
// terminal's cell takes the colours the display shows, not the CGA's.
TEST(TextCellLooksOnAPc, FollowAChangedEgaPaletteRegister) {
  const std::filesystem::path dir = live::fixture::freshFolder("terminal-picture", "ega-palette");
  pc::PcConfig config;
  config.video.adapters = {pc::AdapterKind::Ega64};
  config.driveRoot = dir;
  pc::Pc pc(config);
  pc.powerOn();
  pc.machine().write8(0xB800, 0, 'A');
  pc.machine().write8(0xB800, 1, 0x1E);  // yellow on blue
  auto setPalette = [&](uint8_t reg, uint8_t colour) {
    pc::Regs r;
    r.ax = 0x1000;
    r.bx = uint16_t(colour << 8 | reg);
    pc.machine().intr(0x10, r);
  };
  setPalette(0x01, 0x3F);  // blue shows white
  setPalette(0x0E, 0x04);  // yellow shows red

  std::optional<live::TextScreen> text = live::readTextScreen(pc);
  ASSERT_TRUE(text);
  FrameCell look = cellLook(text->cells[0], *text);
  EXPECT_EQ(look.fore, 0xAA0000u);
  EXPECT_EQ(look.back, 0xFFFFFFu);
  EXPECT_TRUE(look.bold) << "the attribute's bright bit, whatever colour it shows";
  // The cell's top row of dots is background, its glyph foreground.
  pc::DisplayImage shown = pc.video().displayImage();
  EXPECT_EQ(shown.rgb[0], look.back);
  bool foreShown = false;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) foreShown = foreShown || shown.rgb[size_t(y * shown.width + x)] == look.fore;
  }
  EXPECT_TRUE(foreShown);
  std::filesystem::remove_all(dir.parent_path());
}

// ---- half blocks -------------------------------------------------------------------

// A picture in four quadrants of colours 1, 2, 3, 4.
pc::DisplayImage quadrants(int width, int height) {
  pc::DisplayImage p{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.rgb[size_t(y * width + x)] = uint32_t(1 + (x >= width / 2) + 2 * (y >= height / 2));
  }
  return p;
}

struct FitCase {
  int pictureWidth, pictureHeight, columns, rows;
  int left, top, fittedColumns, fittedRows;
};

TEST(HalfBlocks, FitTheFourByThreeShapeCentred) {
  const FitCase cases[] = {
      {640, 200, 80, 23, 9, 0, 61, 22},     // 80 x 24: the height bounds it
      {640, 350, 200, 30, 60, 0, 80, 30},   // wide: centred across
      {320, 200, 40, 40, 0, 12, 40, 15},    // tall: centred down
      {720, 348, 32, 8, 5, 0, 21, 7},       // the least a picture is drawn in
  };
  for (const FitCase& c : cases) {
    HalfBlockPicture h = halfBlocks(quadrants(c.pictureWidth, c.pictureHeight), c.columns, c.rows);
    EXPECT_EQ(h.left, c.left) << c.columns << "x" << c.rows;
    EXPECT_EQ(h.top, c.top) << c.columns << "x" << c.rows;
    EXPECT_EQ(h.columns, c.fittedColumns) << c.columns << "x" << c.rows;
    EXPECT_EQ(h.rows, c.fittedRows) << c.columns << "x" << c.rows;
    // Two dots a row: width to height 4:3 within a row's two dots.
    EXPECT_NEAR(double(h.columns) * 3 / 4, double(h.rows * 2), 2.0);
    EXPECT_EQ(h.upper.size(), size_t(h.columns * h.rows));
  }
}

TEST(HalfBlocks, EachHalfTakesTheColourUnderIt) {
  HalfBlockPicture h = halfBlocks(quadrants(640, 200), 80, 23);
  auto at = [&](int c, int r) { return size_t(r * h.columns + c); };
  EXPECT_EQ(h.upper[at(0, 0)], 1u);
  EXPECT_EQ(h.lower[at(h.columns - 1, 0)], 2u);
  EXPECT_EQ(h.upper[at(0, h.rows - 1)], 3u);
  EXPECT_EQ(h.lower[at(h.columns - 1, h.rows - 1)], 4u);
}

TEST(HalfBlocks, MostPixelsWinSoALineDoesNotTurnTheCellGrey) {
  // Ten pixels a dot; one of them a line of colour 9.
  pc::DisplayImage p{10, 10, std::vector<uint32_t>(100, 5)};
  for (int y = 0; y < 10; ++y) p.rgb[size_t(y * 10 + 3)] = 9;
  HalfBlockPicture h = halfBlocks(p, 1, 1);
  ASSERT_EQ(h.upper.size(), 1u);
  EXPECT_EQ(h.upper[0], 5u);
  EXPECT_EQ(h.lower[0], 5u);
}

// ---- text on a graphics screen -------------------------------------------------------

constexpr uint32_t kBack = 0x0000AA, kFore = 0xFFFF55, kPicture = 0x00AA00;

// A 640 x 200 picture of colour kPicture with `text` drawn in the 8 x 8
// ROM font at character row `row`, column `column`.
void drawText(pc::DisplayImage& p, int column, int row, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = &pc::kRomFont8x8[size_t(uint8_t(text[i])) * 8];
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool on = glyph[y] & (0x80 >> x);
        p.rgb[size_t((row * 8 + y) * p.width + (column + int(i)) * 8 + x)] = on ? kFore : kBack;
      }
    }
  }
}

std::string codesOf(const TextRun& run) { return std::string(run.codes.begin(), run.codes.end()); }

TEST(PictureText, MenuLinesStayReadableAndTogetherOnASmallPicture) {
  pc::DisplayImage p{640, 200, std::vector<uint32_t>(640 * 200, kPicture)};
  drawText(p, 30, 11, "+-MENU-+");
  drawText(p, 30, 12, "| Text |");
  drawText(p, 30, 13, "+------+");
  pc::CellGrid grid{8, 8, 1};
  HalfBlockPicture h = halfBlocks(p, 40, 10);  // ten rows for the PC's 25
  std::vector<TextRun> runs = pictureText(p, grid, h);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(codesOf(runs[0]), "+-MENU-+");
  EXPECT_EQ(codesOf(runs[1]), "| Text |");
  EXPECT_EQ(runs[1].row, runs[0].row + 1);
  EXPECT_EQ(runs[2].row, runs[1].row + 1);
  // Centred where the cells are: columns 30..37 of 80 are the middle.
  EXPECT_EQ(runs[0].column, h.left + h.columns * 34 / 80 - 4);
  EXPECT_EQ(runs[1].fore[2], kFore);
  EXPECT_EQ(runs[1].back[2], kBack);
  EXPECT_EQ(runs[1].back[1], kBack);  // the blank inside keeps the box's colour
}

TEST(PictureText, AnEdgeOfThePictureThatLooksLikeAGlyphStaysPicture) {
  pc::DisplayImage p{640, 200, std::vector<uint32_t>(640 * 200, kPicture)};
  drawText(p, 10, 5, "____");  // a line along the bottom of four cells
  drawText(p, 30, 11, "\xC9\xCD\xBB");
  drawText(p, 30, 12, "\xBA" "A" "\xBA");
  HalfBlockPicture h = halfBlocks(p, 80, 30);
  std::vector<TextRun> runs = pictureText(p, pc::CellGrid{8, 8, 1}, h);
  ASSERT_EQ(runs.size(), 2u);  // the frame beside its letter, not the line
  EXPECT_EQ(codesOf(runs[0]), "\xC9\xCD\xBB");
  EXPECT_EQ(codesOf(runs[1]), "\xBA" "A" "\xBA");
}

TEST(PictureText, FarApartWordsOfARowAreRunsOfTheirOwn) {
  pc::DisplayImage p{640, 200, std::vector<uint32_t>(640 * 200, kPicture)};
  drawText(p, 0, 0, "C:\\>");
  drawText(p, 60, 0, "END");
  HalfBlockPicture h = halfBlocks(p, 80, 30);
  std::vector<TextRun> runs = pictureText(p, pc::CellGrid{8, 8, 1}, h);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(codesOf(runs[0]), "C:\\>");
  EXPECT_EQ(codesOf(runs[1]), "END");
  EXPECT_EQ(runs[0].column, h.left);
  EXPECT_GE(runs[1].column, h.left + h.columns / 2);
}

// ---- the frame -----------------------------------------------------------------------

live::TextScreen textScreen(int columns, int rows) {
  live::TextScreen t;
  t.columns = columns;
  t.rows = rows;
  t.cells.assign(size_t(columns * rows), live::TextCell{'.', 0x07});
  return t;
}

// The glyphs of a frame's row, as the terminal shows them.
std::string rowText(const Frame& f, int row) {
  std::string text;
  for (int c = 0; c < f.columns; ++c) text += f.at(c, row).glyph;
  return text;
}

TEST(FrameLayout, TextIsCentredWithTheCursorAndTheStatusLast) {
  PcScreen s;
  s.text = textScreen(40, 25);
  s.cursor.shown = true;
  s.cursor.column = 3;
  s.cursor.row = 2;
  s.cursor.cellHeight = 8;
  s.cursor.firstLine = 6;
  s.cursor.lastLine = 7;
  Frame f = layoutFrame(s, "CGA, mode 1", 80, 27);
  EXPECT_STREQ(f.at(20, 0).glyph, ".");
  EXPECT_STREQ(f.at(19, 0).glyph, " ");
  ASSERT_TRUE(f.cursor);
  EXPECT_EQ(*f.cursor, (FrameCursor{23, 2, false}));
  EXPECT_STREQ(f.at(0, 26).glyph, "C");
  EXPECT_EQ(f.at(0, 26).back, 0xAAAAAAu);
}

TEST(FrameLayout, TooSmallATerminalSaysWhatItNeeds) {
  PcScreen s;
  s.text = textScreen(80, 43);
  Frame f = layoutFrame(s, "EGA, mode 3", 100, 40);
  std::string middle = rowText(f, 19);
  EXPECT_NE(middle.find("terminal too small (100x40): the PC's 80x43 text needs 80x44"), std::string::npos) << middle;
  EXPECT_FALSE(f.cursor);

  PcScreen g;
  g.picture = quadrants(640, 200);
  Frame small = layoutFrame(g, "CGA, mode 6", 20, 5);
  std::string line = rowText(small, 2);
  EXPECT_NE(line.find("terminal"), std::string::npos) << line;
}

TEST(FrameLayout, GraphicsAreHalfBlocksWithTheirTextOnTop) {
  PcScreen s;
  s.picture = pc::DisplayImage{640, 200, std::vector<uint32_t>(640 * 200, kPicture)};
  for (int y = 0; y < 95; ++y) {
    for (int x = 0; x < 640; ++x) s.picture.rgb[size_t(y * 640 + x)] = kBack;
  }
  drawText(s.picture, 36, 20, "MENU");
  s.grid = pc::CellGrid{8, 8, 1};
  Frame f = layoutFrame(s, "CGA, mode 6", 80, 24);
  std::string all;
  for (const FrameCell& c : f.cells) all += c.glyph;
  EXPECT_NE(all.find("MENU"), std::string::npos);
  // The cells on the line where blue meets green: blue above, green below.
  bool halves = false;
  for (const FrameCell& c : f.cells) halves = halves || (std::strcmp(c.glyph, kUpperHalfBlock) == 0 && c.fore == kBack && c.back == kPicture);
  EXPECT_TRUE(halves);
}

// ---- the last print --------------------------------------------------------------------

TEST(PrintStatus, FollowsTheBiosPrintScreenByte) {
  live::PrintStatusWatch w;
  EXPECT_EQ(w.update(0x00), "none yet");
  EXPECT_EQ(w.update(0x01), "running");
  EXPECT_EQ(w.update(0x00), "done");
  EXPECT_EQ(w.update(0xFF), "failed or cancelled");
  EXPECT_EQ(w.update(0x00), "done");
}

}  // namespace
}  // namespace host::terminal
