/*
 * Checks what a window shows of the guest, from the separate calculations up to a snapshot of a
 * running machine. Most tests are tables of inputs and expected results for one function: placing
 * and scaling the picture, the blink phase, the cursor, the busy mark of a port, the title. The
 * last fixture powers on a PC with a CGA and a printer on LPT1 and reads the same things through
 * one LiveView, before and after printing. Time is the guest's virtual time throughout, so no test
 * waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "host/live/live_cursor.h"
#include "host/live/live_printers.h"
#include "host/live/live_scale.h"
#include "host/live/live_title.h"
#include "host/live/live_view.h"
#include "platform/guest/bios_data.h"
#include "platform/pc.h"
#include "tests/host/live_fixture.h"

namespace host::live {
namespace {

namespace fs = std::filesystem;

struct FitCase {
  const char* name;
  // The picture's height is not an input: the shape is four by three, so a width of 640 asks for
  // 480 lines whatever the mode has.
  int pictureWidth, targetWidth, targetHeight;
  Placement expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LiveFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LiveFit, TheFourByThreeShapeFitsInWholeStepsWhereOneFits) {
  const FitCase& c = GetParam();
  // For 640 in 1920 x 1080, one step is 640 x 480. Three steps fit across but only two down, so
  // the result is 1280 x 960, and half of what is left on each axis gives the corner 320, 60.
  Placement p = fitFourByThree(c.pictureWidth, c.targetWidth, c.targetHeight);
  EXPECT_EQ(p.x, c.expected.x);
  EXPECT_EQ(p.y, c.expected.y);
  EXPECT_EQ(p.width, c.expected.width);
  EXPECT_EQ(p.height, c.expected.height);
}

// Below one whole step the largest four by three shape is taken instead: 500 x 300 holds 400 x
// 300, with 50 columns free on the left. An empty target gives an empty placement, so its zero
// size must not end up as a divisor.
INSTANTIATE_TEST_SUITE_P(
    Scale, LiveFit,
    ::testing::Values(FitCase{"CgaExactly", 640, 640, 480, {0, 0, 640, 480}},
                      FitCase{"CgaTwiceInFullHd", 640, 1920, 1080, {320, 60, 1280, 960}},
                      FitCase{"MdaOnceIn1024x768", 720, 1024, 768, {152, 114, 720, 540}},
                      FitCase{"Mode4FourTimes", 320, 1280, 960, {0, 0, 1280, 960}},
                      FitCase{"TooSmallForOneStep", 640, 400, 300, {0, 0, 400, 300}},
                      FitCase{"TooSmallAndWide", 640, 500, 300, {50, 0, 400, 300}},
                      FitCase{"NoTarget", 640, 0, 0, {0, 0, 0, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LiveScale, NearestNeighbourTakesEachDotFromTheRowAndColumnItCovers) {
  pc::DisplayImage picture{2, 200, {}};
  for (uint32_t row = 0; row < 200; ++row) {
    // Each dot carries its own place, the row from bit 8 up and the column in bit 0, so a result
    // tells which dot it was taken from.
    picture.rgb.push_back(row << 8);
    picture.rgb.push_back(row << 8 | 1);
  }
  pc::DisplayImage out = scaleNearest(picture, 4, 480);
  ASSERT_EQ(out.width, 4);
  ASSERT_EQ(out.height, 480);
  auto at = [&](int x, int y) { return out.rgb[size_t(y) * 4 + size_t(x)]; };
  EXPECT_EQ(at(0, 0), 0x000u);
  EXPECT_EQ(at(1, 0), 0x000u);
  EXPECT_EQ(at(2, 0), 0x001u);
  EXPECT_EQ(at(3, 2), 0x001u) << "rows 0-2 show picture row 0";
  EXPECT_EQ(at(0, 3), 0x100u);
  EXPECT_EQ(at(3, 479), 199u << 8 | 1);
}

struct BlinkCase {
  const char* name;
  pc::VirtualTime at;
  bool monochrome;
  pc::DisplayPhase phase;
};
void PrintTo(const BlinkCase& c, std::ostream* os) { *os << c.name; }

class LiveBlink : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(LiveBlink, TheCursorBlinksEvery16FramesAndCharactersEvery32) {
  // The cursor is on for the first 8 of 16 frames, blinking characters for the first 16 of 32. In
  // frame 24 both are off: 24 mod 16 is 8, and 24 is in the second half of 32.
  pc::DisplayPhase p = blinkPhase(GetParam().at, GetParam().monochrome);
  EXPECT_EQ(p.cursorOn, GetParam().phase.cursorOn);
  EXPECT_EQ(p.blinkingOn, GetParam().phase.blinkingOn);
}

constexpr pc::VirtualTime kColourFrame = pc::kUnitsPerSecond / 60;
// The monochrome display runs at 50 frames a second, not 60, so the same moment falls in another
// frame: 8 colour frames are 8 * 50 / 60 = 6.67 monochrome ones, still within frame 6, with the
// cursor on.
constexpr pc::VirtualTime kMonoFrame = pc::kUnitsPerSecond / 50;
INSTANTIATE_TEST_SUITE_P(Scale, LiveBlink,
                         ::testing::Values(BlinkCase{"Start", 0, false, {true, true}},
                                           BlinkCase{"Frame7", 7 * kColourFrame, false, {true, true}},
                                           BlinkCase{"Frame8", 8 * kColourFrame, false, {false, true}},
                                           BlinkCase{"Frame16", 16 * kColourFrame, false, {true, false}},
                                           BlinkCase{"Frame24", 24 * kColourFrame, false, {false, false}},
                                           BlinkCase{"Frame32", 32 * kColourFrame, false, {true, true}},
                                           BlinkCase{"MonoFrame7", 7 * kMonoFrame, true, {true, true}},
                                           BlinkCase{"MonoFrame8", 8 * kMonoFrame, true, {false, true}},
                                           BlinkCase{"ColourFrame8IsMonoFrame6", 8 * kColourFrame, true, {true, true}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The display bits of the equipment word and the EGA's information byte
// say which card shows; the EGA's row count counts only while it does.
constexpr uint16_t kColourDisplay = 0x20;
constexpr uint16_t kMonoDisplay = 0x30;
constexpr uint8_t kNoEga = 0x00;
constexpr uint8_t kEgaActive = 0x60;    // 256K
constexpr uint8_t kEgaInactive = 0x68;  // 256K, bit 3: another card shows

struct CursorCase {
  const char* name;
  uint16_t display;
  uint8_t egaInfo;
  // The row count is stored less one, as the BIOS keeps it: 42 means 43 rows.
  uint8_t page, column, row, rowsMinusOne;
  uint16_t shape;
  int pictureWidth, pictureHeight;
  bool text;
  CursorView expected;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class LiveCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(LiveCursor, TheCursorStandsWhereTheBiosDataAreaSays) {
  const CursorCase& c = GetParam();
  pc::Machine m;
  pc::guest::SegmentView bios = pc::bda::biosData(m);
  bios.set(pc::bda::kEquipment, c.display);
  bios.set(pc::bda::kEgaInfo, c.egaInfo);
  // With 80 columns the cell's width follows from the picture: 640 / 80 = 8 dots, 720 / 80 = 9.
  bios.set(pc::bda::kColumns, uint16_t(80));
  bios.set(pc::bda::kActivePage, c.page);
  bios.set(pc::bda::kRowsMinusOne, c.rowsMinusOne);
  // Each page has its own word, the row in the high byte and the column in the low one: row 7,
  // column 5 is 0x0705. The page written here has to match the active page set above, or the
  // cursor would be looked up in another word.
  bios.set(pc::guest::wordOf(pc::bda::kCursorPositions, c.page), uint16_t(c.row << 8 | c.column));
  bios.set(pc::bda::kCursorShape, c.shape);
  CursorView v = cursorOf(m, c.pictureWidth, c.pictureHeight, c.text);
  EXPECT_EQ(v.shown, c.expected.shown);
  // The other fields mean nothing for a hidden cursor, so the table gives just `{false}` for those
  // cases.
  if (!c.expected.shown) return;
  EXPECT_EQ(v.column, c.expected.column);
  EXPECT_EQ(v.row, c.expected.row);
  EXPECT_EQ(v.cellWidth, c.expected.cellWidth);
  EXPECT_EQ(v.cellHeight, c.expected.cellHeight);
  EXPECT_EQ(v.firstLine, c.expected.firstLine);
  EXPECT_EQ(v.lastLine, c.expected.lastLine);
}

// The cell's height is the picture's divided by the rows in force: 350 / 43 is 8, 350 / 25 is 14,
// 200 / 25 is 8. A row is hidden from 25 on where 25 rows are in force, so row 30 beside an
// inactive EGA is out although its 43 rows would hold it.
INSTANTIATE_TEST_SUITE_P(
    View, LiveCursor,
    ::testing::Values(
        CursorCase{"Cga", kColourDisplay, kNoEga, 0, 5, 7, 0, 0x0607, 640, 200, true, {true, 5, 7, 8, 8, 6, 7}},
        CursorCase{"OtherPage", kColourDisplay, kNoEga, 3, 79, 24, 0, 0x0007, 640, 200, true,
                   {true, 79, 24, 8, 8, 0, 7}},
        CursorCase{"Ega43Rows", kColourDisplay, kEgaActive, 0, 0, 42, 42, 0x0607, 640, 350, true,
                   {true, 0, 42, 8, 8, 6, 7}},
        CursorCase{"HiddenByShape", kColourDisplay, kNoEga, 0, 5, 7, 0, 0x2000, 640, 200, true, {false}},
        CursorCase{"BelowThePage", kColourDisplay, kNoEga, 0, 0, 25, 0, 0x0607, 640, 200, true, {false}},
        CursorCase{"Graphics", kColourDisplay, kNoEga, 0, 5, 7, 0, 0x0607, 640, 200, false, {false}},
        // The monochrome display shows 25 rows of 14 lines beside an EGA
        // left at 43.
        CursorCase{"MonoBesideEga43Rows", kMonoDisplay, kEgaInactive, 0, 3, 24, 42, 0x0B0C, 720, 350, true,
                   {true, 3, 24, 9, 14, 11, 12}},
        CursorCase{"MonoBelowItsPage", kMonoDisplay, kEgaInactive, 0, 3, 30, 42, 0x0B0C, 720, 350, true, {false}},
        // Without an EGA the byte is nobody's: a program may leave anything.
        CursorCase{"CgaWithAStrayRowCount", kColourDisplay, kNoEga, 0, 5, 7, 42, 0x0607, 640, 200, true,
                   {true, 5, 7, 8, 8, 6, 7}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LivePrinters, APortIsBusyWhileBytesArriveAndForTheBusyTimeAfter) {
  PrinterActivity activity({pc::PortName::Lpt1, pc::PortName::Com1}, 100);
  uint64_t lpt1 = 0;
  // The lambda reads `lpt1` by reference, so each step changes what the next `update()` sees. COM1
  // stays at 0 and must never turn busy.
  auto count = [&](pc::PortName p) { return p == pc::PortName::Lpt1 ? lpt1 : uint64_t(0); };
  struct Step {
    pc::VirtualTime at;
    uint64_t bytes;
    bool busy;
  };
  // Bytes seen at 10 keep the port busy while less than 100 has passed: at 109 it is 99, at 110 it
  // is 100 and the port is idle. A count that has not changed does not start the time again.
  const Step steps[] = {{0, 0, false}, {10, 5, true}, {109, 5, true}, {110, 5, false}, {200, 6, true}, {400, 6, false}};
  for (const Step& s : steps) {
    lpt1 = s.bytes;
    std::vector<PrinterView> views = activity.update(count, s.at);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].bytes, s.bytes) << s.at;
    EXPECT_EQ(views[0].busy, s.busy) << s.at;
    EXPECT_FALSE(views[1].busy);
  }
}

TEST(LiveTitle, NamesTheAdapterTheModeAndEveryPrinter) {
  EXPECT_EQ(liveTitle("CGA", "mode 3", {PrinterView{pc::PortName::Lpt1, 1234, false}}), "CGA, mode 3, LPT1: 1234 bytes");
  // One byte is written in the singular and zero in the plural. With no printers the title ends
  // after the mode, with no comma left over.
  EXPECT_EQ(liveTitle("Hercules", "Hercules graphics",
                      {PrinterView{pc::PortName::Lpt2, 1, true}, PrinterView{pc::PortName::Com1, 0, false}}),
            "Hercules, Hercules graphics, LPT2: 1 byte (printing), COM1: 0 bytes");
  EXPECT_EQ(liveTitle("EGA", "mode 16", {}), "EGA, mode 16");
}

// `true` asks for the monochrome display. A machine with only a CGA has no adapter of that kind,
// and the result is then empty, not the CGA.
TEST(LiveTitle, TheActiveAdapterIsTheFirstOfTheActiveDisplaysKind) {
  pc::VideoConfig video{{pc::AdapterKind::Hgc, pc::AdapterKind::EgaColour}};
  EXPECT_EQ(activeAdapter(video, true), pc::AdapterKind::Hgc);
  EXPECT_EQ(activeAdapter(video, false), pc::AdapterKind::EgaColour);
  EXPECT_EQ(activeAdapter(pc::VideoConfig{{pc::AdapterKind::Cga}}, true), std::nullopt);
  EXPECT_EQ(adapterName(pc::AdapterKind::HgcPlus), "Hercules Plus");
  EXPECT_EQ(adapterName(pc::AdapterKind::Ega64), "EGA");
}

class LiveViewOfAPc : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixture::freshFolder("live-view", "pc");
    fs::create_directories(dir_ / "drive");
    config_.video.adapters = {pc::AdapterKind::Cga};
    config_.printers = {pc::PrinterAttachment{pc::PortName::Lpt1, dir_ / "lpt1.prn"}};
    config_.driveRoot = dir_ / "drive";
    // The configuration is filled in before the PC is built from it, and the drive's folder
    // already exists by then.
    pc_ = std::make_unique<pc::Pc>(config_);
    pc_->powerOn();
  }
  void TearDown() override {
    // The PC goes first, because its printer file and its drive lie in the folder that is removed
    // next.
    pc_.reset();
    fs::remove_all(dir_);
  }
  // INT 17h with AH = 0 prints the character in AL on the port in DX, 0 being LPT1. The cast to
  // uint8_t keeps AH zero for characters above 0x7F, which would otherwise ask for another
  // function.
  void print(char c) {
    pc::Regs r;
    r.ax = uint16_t(uint8_t(c));
    r.dx = 0;
    pc_->machine().intr(0x17, r);
  }

  fs::path dir_;
  pc::PcConfig config_;
  std::unique_ptr<pc::Pc> pc_;
};

TEST_F(LiveViewOfAPc, TheSnapshotShowsTheScreenCursorPrinterAndTitle) {
  LiveView view(*pc_, config_, screenOf(pc_->video()));
  LiveSnapshot s = view.snapshot();
  EXPECT_EQ(s.picture.width, 640);
  EXPECT_EQ(s.picture.height, 200);
  // The snapshot holds the picture at the adapter's own size, one value a dot; stretching 200
  // lines to four by three is left to the scaling.
  EXPECT_EQ(s.picture.rgb.size(), 640u * 200u);
  EXPECT_TRUE(s.cursor.shown);
  EXPECT_EQ(s.cursor.cellWidth, 8);
  EXPECT_EQ(s.cursor.cellHeight, 8);
  EXPECT_EQ(s.title, "CGA, mode 3, LPT1: 0 bytes");

  print('O');
  print('K');
  s = view.snapshot();
  // The same view is asked again, so it can tell that the count has grown from 0 to 2 and mark the
  // port as printing.
  EXPECT_EQ(s.title, "CGA, mode 3, LPT1: 2 bytes (printing)");
  EXPECT_EQ(view.printerBytes(pc::PortName::Lpt1), "OK");
  // Three seconds of machine time with no new byte are enough for the busy mark to go.
  pc_->machine().burn(3 * pc::kUnitsPerSecond);
  EXPECT_FALSE(view.snapshot().printers.at(0).busy);
}

}  // namespace
}  // namespace host::live
