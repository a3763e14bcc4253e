// Graphic prints: colour maps, the row composer, the pass sender and
// whole pictures through the job's tables, checked on their byte stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "driver/core/job_status.h"
#include "driver/printer/channel.h"
#include "driver/render/band.h"
#include "driver/render/colour_maps.h"
#include "driver/render/graphic_params.h"
#include "driver/render/page.h"
#include "driver/render/render.h"
#include "driver/render/routine9.h"
#include "driver/screen/access.h"
#include "tests/driver/render_fixture.h"

namespace dumpo::render_test {
namespace {

using Cmd = GraphicCommand;

uint16_t blockOffset(const RenderFixture& f, uint8_t mode, uint8_t size) {
  return f.ctx.data.wordAt(uint16_t(dv::graphicParamTable.offset + 2 * (4 * mode + size)));
}

void printBlock(RenderFixture& f, uint8_t mode, uint8_t size) {
  f.graphicScreen(mode);
  uint16_t block = blockOffset(f, mode, size);
  ASSERT_NE(block, 0);
  printGraphic(f.ctx, block);
}

uint8_t bandByte(const RenderFixture& f, int buffer, uint16_t index) {
  return f.ctx.data.byteAt(uint16_t(bandBufferOffset(f.ctx, buffer) + index));
}

// ---- colour maps -------------------------------------------------------------

struct MapCase {
  const char* name;
  ColourMapBuilder builder;
  uint8_t mode;
  uint8_t background;
  std::function<void(RenderFixture&)> setUp;
  ColourMap expected;
};

class ColourMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(ColourMapTest, FillsAllSixteenEntries) {
  const MapCase& c = GetParam();
  RenderFixture f;
  f.graphicScreen(c.mode);
  f.ctx.set(dv::background, c.background);
  if (c.setUp) c.setUp(f);
  EXPECT_EQ(buildColourMap(f.ctx, c.builder), c.expected);
}

const std::array<uint8_t, 16> kDefaultPalette{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                              0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

INSTANTIATE_TEST_SUITE_P(
    Builders, ColourMapTest,
    ::testing::Values(
        MapCase{"HerculesBackground", ColourMapBuilder::Hercules, 0x11, 1, nullptr,
                {0x55, 0x5F, 0x55, 0x5F, 0x55, 0x5F, 0x55, 0x5F, 0x55, 0x5F, 0x55, 0x5F, 0x55, 0x5F, 0x55, 0x5F}},
        MapCase{"EgaMonoPaper", ColourMapBuilder::EgaMono, 0x0F, 0, nullptr,
                {0x5F, 0x55, 0x5F, 0x55, 0x55, 0x50, 0x55, 0x50, 0x5F, 0x55, 0x5F, 0x55, 0x55, 0x50, 0x55, 0x50}},
        MapCase{"Cga4GrayPaper", ColourMapBuilder::Cga4Gray, 4, 0, nullptr,
                {0x5F, 0x5E, 0x59, 0x55, 0x5F, 0x5E, 0x59, 0x55, 0x5F, 0x5E, 0x59, 0x55, 0x5F, 0x5E, 0x59, 0x55}},
        MapCase{"Ega16GrayBackground", ColourMapBuilder::Ega16Gray, 0x0E, 1, nullptr,
                {0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F}},
        // Without palette values: background to paper, white to black.
        MapCase{"Ega16ColourNoPalette", ColourMapBuilder::Ega16Colour, 0x0D, 0, nullptr,
                {0x4F, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x40}},
        // A 64-colour display in mode 10h: the palette values themselves.
        MapCase{"Ega64Colours", ColourMapBuilder::Ega16Colour, 0x10, 1,
                [](RenderFixture& f) {
                  f.ctx.set(dv::ega64Colours, 1);
                  auto palette = kDefaultPalette;
                  palette[7] = 0x3F;
                  f.egaPalette(palette);
                },
                {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x3F, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}},
        // Without background the 64-colour white (3Fh) takes the background.
        MapCase{"Ega64ColoursPaper", ColourMapBuilder::Ega16Colour, 0x10, 0,
                [](RenderFixture& f) {
                  f.ctx.set(dv::ega64Colours, 1);
                  f.egaPalette(kDefaultPalette);
                },
                {0x4F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x00}},
        // The same palette in the 200-line mode 0Eh gives 16-colour numbers;
        // without background the white entry 15 takes the background.
        MapCase{"Ega16FromPalette", ColourMapBuilder::Ega16Colour, 0x0E, 0,
                [](RenderFixture& f) {
                  auto palette = kDefaultPalette;
                  palette[0] = 0x01;  // blue background
                  palette[15] = 0x17;
                  f.egaPalette(palette);
                },
                {0x4F, 0x41, 0x42, 0x43, 0x44, 0x45, 0x4C, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x41}},
        // CGA palette 1 intensified on a blue background.
        MapCase{"Cga4ColourPaper", ColourMapBuilder::Cga4Colour, 4, 0,
                [](RenderFixture& f) {
                  f.ctx.set(dv::colourSelect, 1);
                  f.ctx.set(dv::cgaPaletteIndex, 3);
                  for (uint16_t row = 0; row < 8; ++row) f.ctx.data.setByteAt(dv::cgaPaletteTable, uint16_t(4 * row), 1);
                },
                {0x4F, 0x4B, 0x4D, 0x41, 0x4F, 0x4B, 0x4D, 0x41, 0x4F, 0x4B, 0x4D, 0x41, 0x4F, 0x4B, 0x4D, 0x41}},
        MapCase{"Cga2Colour", ColourMapBuilder::Cga2Colour, 6, 1, [](RenderFixture& f) { f.ctx.set(dv::colourSelect, 0x0E); },
                {0x40, 0x4E, 0x40, 0x4E, 0x40, 0x4E, 0x40, 0x4E, 0x40, 0x4E, 0x40, 0x4E, 0x40, 0x4E, 0x40, 0x4E}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---- composing a row -------------------------------------------------------

TEST(ComposeRow, GreyLevelsOfMode4InTwoByTwoCells) {
  RenderFixture f;
  f.graphicScreen(4);
  f.ctx.set(dv::background, 1);
  const uint8_t values[] = {0, 1, 3};
  f.screen.pixel = [&](uint16_t x, uint16_t) { return x < 3 ? values[x] : uint8_t(3); };
  f.ctx.set(dv::directScreen, 0);
  selectScreenAccess(f.ctx, false);
  BandLayout layout{320, 2, 640, 1, true};
  clearBand(f.ctx, layout);
  composeRow(f.ctx, layout, dotPattern(2, 2), buildColourMap(f.ctx, ColourMapBuilder::Cga4Gray), 0, 0);
  // Black first strike: value 0 all four dots, value 1 upper left and
  // lower right, value 3 nothing; no other buffer gets anything.
  const uint8_t expected[] = {0xC0, 0xC0, 0x80, 0x40, 0x00, 0x00};
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(bandByte(f, 6, i), expected[i]) << i;
  for (int b = 0; b < 8; ++b) {
    for (uint16_t i = b == 6 ? 6 : 0; i < 640; ++i) ASSERT_EQ(bandByte(f, b, i), 0) << "buffer " << b << " byte " << i;
  }
}

TEST(ComposeRow, TwentyFourDotColumnAtDotRowTwenty) {
  RenderFixture f;
  f.graphicScreen(4);
  f.ctx.set(dv::background, 1);
  selectScreenAccess(f.ctx, false);
  BandLayout layout{1, 2, 2, 3, false};
  clearBand(f.ctx, layout);
  // Grey 55h, dot byte F0h: part C0h in both columns of the first strike.
  composeRow(f.ctx, layout, dotPattern(2, 2), buildColourMap(f.ctx, ColourMapBuilder::Cga4Gray), 0, 20);
  const uint8_t expected[] = {0x00, 0x00, 0x0C, 0x00, 0x00, 0x0C};
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(bandByte(f, 0, i), expected[i]) << i;
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(bandByte(f, 1, i), 0) << i;
}

// Grey 52h has the black dot byte F9h; each pattern places its bits.
TEST(ComposeRow, DotPatternsPlaceTheirBitsOfTheDotByte) {
  struct Case {
    int columns, rows;
    uint8_t firstLeft, firstRight, secondLeft, secondRight;
  };
  const Case cases[] = {
      {1, 1, 0x80, 0x00, 0x80, 0x00}, {1, 2, 0xC0, 0x00, 0x80, 0x00}, {1, 4, 0xF0, 0x00, 0xF0, 0x00},
      {2, 1, 0x80, 0x80, 0x80, 0x00}, {2, 2, 0xC0, 0xC0, 0x80, 0x40}, {2, 4, 0xA0, 0x50, 0x80, 0x10},
  };
  for (const Case& c : cases) {
    RenderFixture f;
    f.graphicScreen(0x0E);
    selectScreenAccess(f.ctx, false);
    BandLayout layout{1, 2, 2, 1, false};
    clearBand(f.ctx, layout);
    ColourMap map{};
    map.fill(0x52);
    composeRow(f.ctx, layout, dotPattern(c.columns, c.rows), map, 0, 0);
    std::string shape = std::to_string(c.columns) + " x " + std::to_string(c.rows);
    EXPECT_EQ(bandByte(f, 0, 0), c.firstLeft) << shape;
    EXPECT_EQ(bandByte(f, 0, 1), c.firstRight) << shape;
    EXPECT_EQ(bandByte(f, 1, 0), c.secondLeft) << shape;
    EXPECT_EQ(bandByte(f, 1, 1), c.secondRight) << shape;
  }
}

// ---- sending a band --------------------------------------------------------

TEST(SendPasses, StretchRunsAndMargin) {
  RenderFixture f;
  f.ctx.set(dv::colourPrint, 1);
  selectSender(f.ctx);
  BandLayout layout{20, 1, 20, 3, false};
  clearBand(f.ctx, layout);
  // Ten used columns 1..10 in the first strike, trailing ones blank.
  for (uint16_t c = 0; c < 10; ++c) f.ctx.data.setByteAt(uint16_t(bandBufferOffset(f.ctx, 0) + 3 * c), uint8_t(c + 1));
  PassFormat format{39, 5, 1, 1, StretchRuns{8, 0, 1, 1}, true};
  sendPasses(f.ctx, layout, format);
  // Monochrome: no colour selection; the empty second strike sends nothing.
  Stream expected;
  expected.bytes({0x1B, 0x2A, 39, 16, 0}).repeat(0, 15);
  for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10}) expected.bytes({c, 0, 0});
  expected.cr();
  EXPECT_EQ(f.printer.bytes, expected.v);
}

TEST(SendPasses, RepeatedColumnsAreCopiedBehindThePixel) {
  RenderFixture f;
  selectSender(f.ctx);
  BandLayout layout{2, 4, 8, 1, false};
  clearBand(f.ctx, layout);
  // Two pixels of two dot columns, repeated side by side.
  uint16_t base = bandBufferOffset(f.ctx, 0);
  f.ctx.data.setByteAt(base + 0, 0x11);
  f.ctx.data.setByteAt(base + 1, 0x22);
  f.ctx.data.setByteAt(base + 4, 0x33);
  PassFormat format{4, 0, 2, 2, kNoStretch, true};
  sendPasses(f.ctx, layout, format);
  Stream expected;
  expected.bytes({0x1B, 0x2A, 4, 7, 0, 0x11, 0x22, 0x11, 0x22, 0x33, 0x00, 0x33}).cr();
  EXPECT_EQ(f.printer.bytes, expected.v);
}

TEST(SendPasses, EmptyBandSendsNothing) {
  RenderFixture f;
  f.ctx.set(dv::colourPrint, 1);
  selectSender(f.ctx);
  BandLayout layout{100, 1, 100, 1, true};
  clearBand(f.ctx, layout);
  sendPasses(f.ctx, layout, PassFormat{4, 0, 1, 1, kNoStretch, true});
  EXPECT_TRUE(f.printer.bytes.empty());
}

// ---- whole pictures ----------------------------------------------------------

struct Geometry {
  const char* name;
  const BuildProfile* profile;
  uint8_t mode;
  uint8_t size;
  uint16_t bufferColumns;
  uint16_t printedColumns;
  uint16_t leftMargin;
  uint16_t bands;
  size_t feedsBefore;  // with form feed after graphics
};

class PictureGeometryTest : public ::testing::TestWithParam<Geometry> {};

// A black screen (value 0 with background) shows the full width of
// every pass in its header.
TEST_P(PictureGeometryTest, DerivedValuesHeadersAndFeeds) {
  const Geometry& g = GetParam();
  RenderFixture f(*g.profile);
  f.settings(0, 1);
  f.ctx.set(dv::jobFormFeed, 2);
  printBlock(f, g.mode, g.size);
  EXPECT_EQ(f.ctx.get(dv::bufferColumns), g.bufferColumns);
  EXPECT_EQ(f.ctx.get(dv::printedColumns), g.printedColumns);
  EXPECT_EQ(f.ctx.get(dv::leftMargin), g.leftMargin);
  EXPECT_EQ(f.ctx.get(dv::bandCount), g.bands);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  size_t leading = 0;
  while (leading < cmds.size() && cmds[leading].kind == Cmd::Feed) ++leading;
  EXPECT_EQ(leading, g.feedsBefore);
  EXPECT_EQ(countKind(cmds, Cmd::Feed), g.feedsBefore + g.bands);
  ASSERT_LT(leading, cmds.size());
  ASSERT_EQ(cmds[leading].kind, Cmd::BitImage);
  EXPECT_EQ(cmds[leading].columns, g.leftMargin + g.printedColumns);
  // The picture ends with colour black and the form feed.
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[cmds.size() - 2].kind, Cmd::Colour);
  EXPECT_EQ(cmds.back().kind, Cmd::FormFeed);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PictureGeometryTest,
    ::testing::Values(Geometry{"Ega350Mono24H", &kProfile24H, 0x0F, 0, 1280, 1396, 22, 44, 0},
                      Geometry{"HerculesTurned", &kProfile24H, 0x11, 3, 348, 1078, 181, 60, 8},
                      Geometry{"Cga320Turned", &kProfile24H, 4, 2, 800, 960, 0, 80, 0},
                      Geometry{"Ega350MonoSmall24L", &kProfile24L, 0x0F, 0, 640, 640, 0, 44, 0}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(Picture, LastBandHoldsTheRowsThatAreLeft) {
  RenderFixture f;
  f.settings(0, 1);
  printBlock(f, 0x0F, 1);
  EXPECT_EQ(f.ctx.get(dv::bandCount), 30);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  // The last band's first pass: rows 348 and 349 at dot rows 0 and 2.
  size_t lastFeed = cmds.size();
  size_t feeds = 0;
  for (size_t i = 0; i < cmds.size(); ++i) {
    if (cmds[i].kind == Cmd::Feed && ++feeds == 29) lastFeed = i;
  }
  ASSERT_LT(lastFeed + 1, cmds.size());
  const Cmd& pass = cmds[lastFeed + 1];
  ASSERT_EQ(pass.kind, Cmd::BitImage);
  size_t margin = 3u * f.ctx.get(dv::leftMargin);
  ASSERT_GE(pass.data.size(), margin + 3);
  EXPECT_EQ(pass.data[margin], 0xA0);
  EXPECT_EQ(pass.data[margin + 1], 0x00);
  EXPECT_EQ(pass.data[margin + 2], 0x00);
}

TEST(Picture, EscDuringTheThirtiethBandStillSendsThatBand) {
  RenderFixture f;
  f.settings(0, 1);
  uint16_t lastRow = 0;
  // Mode 4 size 0: four pixel rows per band; row 117 lies in band 30.
  f.screen.onReadPixel = [&](uint16_t x, uint16_t y) {
    lastRow = std::max(lastRow, y);
    if (x == 10 && y == 117) f.keyboard.keys.push_back({0x1B, 0x01});
  };
  printBlock(f, 4, 0);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::CancelledWhilePrinting);
  EXPECT_EQ(lastRow, 119);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  EXPECT_EQ(countKind(cmds, Cmd::Feed), 30u);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.back().kind, Cmd::Colour);  // endPrint
}

TEST(Picture, PrinterFailureStopsAfterTheBand) {
  RenderFixture f;
  f.settings(0, 1);
  f.printer.acceptLimit = 100;  // inside the first band
  printBlock(f, 4, 0);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::PrinterTimedOut);
  EXPECT_EQ(f.screen.pixelsRead, 4u * 320u);
  EXPECT_EQ(f.printer.bytes.size(), 100u);
}

TEST(Picture, EmptyColourPassesAreLeftOut) {
  RenderFixture f;
  f.settings(1, 1);
  f.screen.pixel = [](uint16_t, uint16_t) { return uint8_t(14); };  // yellow: yellow dots only
  printBlock(f, 0x0D, 0);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  std::set<uint8_t> colours;
  for (const Cmd& c : cmds) {
    if (c.kind == Cmd::Colour) colours.insert(c.value);
  }
  EXPECT_EQ(colours, (std::set<uint8_t>{4, 0}));
  // Per band: yellow first and second strike, then the feed.
  EXPECT_EQ(countKind(cmds, Cmd::BitImage), 2u * 50u);
  EXPECT_EQ(countKind(cmds, Cmd::CarriageReturn), 2u * 50u);
}

TEST(Picture, MonochromePictureInColourSelectsNoColour) {
  RenderFixture f;
  f.settings(1, 1);
  printBlock(f, 0x11, 0);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  // Only endPrint's colour black.
  EXPECT_EQ(countKind(cmds, Cmd::Colour), 1u);
  // Grey 55h has no second strike in a 1 x 1 cell.
  EXPECT_EQ(countKind(cmds, Cmd::BitImage), 44u);
}

TEST(Picture, TurnedPictureReadsScreenColumnsFromTheRight) {
  RenderFixture f;
  f.settings(0, 0);
  std::vector<std::pair<uint16_t, uint16_t>> reads;
  f.screen.onReadPixel = [&](uint16_t x, uint16_t y) {
    if (reads.size() < 3) reads.emplace_back(x, y);
  };
  printBlock(f, 4, 2);
  // Printed line 0 is screen column 319, along it the screen rows.
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[0], std::make_pair(uint16_t(319), uint16_t(0)));
  EXPECT_EQ(reads[1], std::make_pair(uint16_t(319), uint16_t(1)));
  EXPECT_EQ(reads[2], std::make_pair(uint16_t(319), uint16_t(2)));
}

// The eight band buffers lie in the data segment behind the text buffers;
// a picture that fills them to their capacity writes nothing behind them.
TEST(Picture, FullBandsStayInsideTheBuffers) {
  struct Case {
    const BuildProfile* profile;
    uint8_t mode;
    uint8_t size;
  };
  for (const Case& c : {Case{&kProfile24H, 0x10, 0}, Case{&kProfile24L, 4, 3}, Case{&kProfile9, 0x10, 0}}) {
    RenderFixture f(*c.profile);
    uint16_t capacity = c.profile->bandBufferBytes;
    uint16_t end = dv::bandBuffer(8, capacity);
    EXPECT_GE(dv::bandBuffer(0, capacity), dv::strikeLines.offset + dv::strikeLines.size);
    EXPECT_LE(uint32_t(end), uint32_t(c.profile->dataParagraphs) * 16);
    for (uint16_t i = 0; i < 16; ++i) f.ctx.data.setByteAt(uint16_t(end + i), 0xA5);
    f.settings(1, 1);
    f.graphicScreen(c.mode);
    f.screen.pixel = [](uint16_t x, uint16_t y) { return uint8_t((x + y) & 0x0F); };
    if (c.profile->isNinePin()) {
      runGraphicRoutine9(f.ctx, routineNumber9(c.mode, c.size));
    } else {
      printGraphic(f.ctx, blockOffset(f, c.mode, c.size));
    }
    EXPECT_EQ(jobStatus(f.ctx), JobStatus::Running);
    for (uint16_t i = 0; i < 16; ++i) EXPECT_EQ(f.ctx.data.byteAt(uint16_t(end + i)), 0xA5) << c.profile->name;
  }
}

// ---- the 9-pin build ------------------------------------------------------------

TEST(NinePin, LowerHalfComposersTakeTheOtherHalfOfTheDotByte) {
  struct Case {
    const char* name;
    DotShape shape;
    uint8_t left;
    uint8_t right;
  };
  // Grey 59h has the dot byte 90h: upper left and lower right dot.
  const Case cases[] = {
      {"upper 1x2", dotPattern(1, 2), 0x80, 0x00},
      {"lower 1x2", kLowerHalf1x2, 0x40, 0x00},
      {"upper 2x1", dotPattern(2, 1), 0x80, 0x00},
      {"lower 2x1", kLowerHalf2x1, 0x00, 0x80},
  };
  for (const Case& c : cases) {
    RenderFixture f(kProfile9);
    f.graphicScreen(0x0E);
    f.ctx.set(dv::background, 1);
    f.screen.pixel = [](uint16_t, uint16_t) { return uint8_t(9); };
    selectScreenAccess(f.ctx, false);
    BandLayout layout{1, 2, 2, 1, true};
    clearBand(f.ctx, layout);
    composeRow(f.ctx, layout, c.shape, buildColourMap(f.ctx, ColourMapBuilder::Ega16Gray), 0, 0);
    EXPECT_EQ(bandByte(f, 6, 0), c.left) << c.name;
    EXPECT_EQ(bandByte(f, 6, 1), c.right) << c.name;
    EXPECT_EQ(bandByte(f, 7, 0) | bandByte(f, 7, 1), 0) << c.name;
  }
}

TEST(NinePin, InterleavedBandsPrintTwiceWithTheirFeeds) {
  RenderFixture f(kProfile9);
  f.settings(0, 1);
  f.graphicScreen(0x0E);
  std::vector<uint16_t> rows;
  f.screen.onReadPixel = [&](uint16_t x, uint16_t y) {
    if (x == 0) rows.push_back(y);
  };
  runGraphicRoutine9(f.ctx, routineNumber9(0x0E, 0));
  auto cmds = parseGraphic(f.afterGraphicBegin());
  std::vector<uint8_t> feeds;
  for (const Cmd& c : cmds) {
    if (c.kind == Cmd::Feed) feeds.push_back(c.value);
  }
  // 200 rows, four a band, each band in two half passes.
  ASSERT_EQ(feeds.size(), 100u);
  for (size_t i = 0; i < feeds.size(); ++i) EXPECT_EQ(feeds[i], i % 2 == 0 ? 2 : 22) << i;
  // Every pixel row is read once in each half pass, band by band.
  EXPECT_EQ(f.screen.pixelsRead, 2u * 640u * 200u);
  ASSERT_GE(rows.size(), 12u);
  const std::vector<uint16_t> firstBands{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(std::vector<uint16_t>(rows.begin(), rows.begin() + 12), firstBands);
}

TEST(NinePin, HeaderCountsMarginAndUsedColumnsOneByteEach) {
  RenderFixture f(kProfile9);
  f.settings(0, 1);
  f.graphicScreen(4);
  runGraphicRoutine9(f.ctx, routineNumber9(4, 2));
  EXPECT_EQ(f.ctx.get(dv::leftMargin), 40);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  auto first = std::find_if(cmds.begin(), cmds.end(), [](const Cmd& c) { return c.kind == Cmd::BitImage; });
  ASSERT_NE(first, cmds.end());
  EXPECT_EQ(first->value, 0);
  EXPECT_EQ(first->columns, 440);
  EXPECT_TRUE(std::all_of(first->data.begin(), first->data.begin() + 40, [](uint8_t b) { return b == 0; }));
  EXPECT_NE(first->data[40], 0);
}

TEST(NinePin, MonochromeBandsSelectNoColour) {
  RenderFixture f(kProfile9);
  f.settings(1, 1);
  f.graphicScreen(0x11);
  runGraphicRoutine9(f.ctx, routineNumber9(0x11, 0));
  auto cmds = parseGraphic(f.afterGraphicBegin());
  EXPECT_EQ(countKind(cmds, Cmd::Colour), 1u);  // endPrint's black
  EXPECT_EQ(countKind(cmds, Cmd::Feed), 44u);   // 348 rows, eight a band
}

// ---- every mode and size of every build -------------------------------------

struct Print {
  const BuildProfile* profile;
  uint8_t mode;
  uint8_t size;
};

std::vector<Print> everyPrint() {
  std::vector<Print> out;
  for (const BuildProfile* p : {&kProfile24H, &kProfile24L, &kProfile9}) {
    for (uint8_t mode : std::initializer_list<uint8_t>{4, 5, 6, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12}) {
      for (uint8_t size = 0; size < 4; ++size) {
        bool exists = p->isNinePin() ? routineNumber9(mode, size) != kRoutineNotPossible
                                     : graphicBlock(p->kind, mode, size) != nullptr;
        if (exists) out.push_back({p, mode, size});
      }
    }
  }
  return out;
}

class EveryPrintTest : public ::testing::TestWithParam<Print> {};

// A sparse diagonal pattern (value 0 is paper in every grey map without
// background) printed through the job's table entry.
TEST_P(EveryPrintTest, StreamIsWellFormed) {
  const Print& p = GetParam();
  RenderFixture f(*p.profile);
  f.settings(0, 0);
  f.graphicScreen(p.mode);
  f.screen.pixel = [](uint16_t x, uint16_t y) { return uint8_t((x + y) % 7 == 0 ? 15 : 0); };
  for (uint16_t i = 0; i < 0x8000; i += 7) f.m.write8(0xB000, i, 0x81);  // Hercules pages
  uint16_t feedUnits = 0;
  if (p.profile->isNinePin()) {
    runGraphicRoutine9(f.ctx, f.ctx.data.byteAt(dv::dispatchTable9, uint16_t(5 * p.mode + 1 + p.size)));
  } else {
    printGraphic(f.ctx, blockOffset(f, p.mode, p.size));
  }
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::Running);
  auto cmds = parseGraphic(f.afterGraphicBegin());
  size_t images = 0;
  for (const Cmd& c : cmds) {
    if (c.kind == Cmd::Feed) feedUnits = uint16_t(feedUnits + c.value);
    if (c.kind != Cmd::BitImage) continue;
    ++images;
    EXPECT_LE(c.columns, printableColumns(c.value, p.profile->isNinePin()));
  }
  EXPECT_GT(images, 0u);
  // Every band advances 24 units; nothing else feeds.
  if (!p.profile->isNinePin()) {
    EXPECT_EQ(feedUnits, 24u * f.ctx.get(dv::bandCount));
  } else {
    // Only the 16-colour EGA pictures of 0Eh and 10h print in half passes.
    bool halfPasses = std::any_of(cmds.begin(), cmds.end(), [](const Cmd& c) { return c.kind == Cmd::Feed && c.value == 2; });
    EXPECT_EQ(halfPasses, p.mode == 0x0E || p.mode == 0x10);
  }
  EXPECT_EQ(feedUnits % 24, 0u);
}

INSTANTIATE_TEST_SUITE_P(Builds, EveryPrintTest, ::testing::ValuesIn(everyPrint()), [](const auto& paramInfo) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "B%s_Mode%02X_Size%d", std::string(paramInfo.param.profile->name).c_str(),
                paramInfo.param.mode, paramInfo.param.size);
  return std::string(buf);
});

}  // namespace
}  // namespace dumpo::render_test
