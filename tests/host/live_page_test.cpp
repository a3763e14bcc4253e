// The printer's page beside the screen: drawn from the renderer's pages,
// only when bytes arrived and not more often than its cost allows; its
// place in the window; the window's own keys and passing notices.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "host/live/live_notice.h"
#include "host/live/live_page.h"
#include "host/live/live_scale.h"
#include "host/live/live_title.h"
#include "host/live/window_keys.h"
#include "host/printout.h"
#include "tests/host/live_fixture.h"

namespace host::live {
namespace {

using fixture::FakeClock;

// Paper as the renderer lays it out, small: one page of 100 rows for every
// ten bytes begun, 8 grey rows between pages, each page's dots the number
// of the page. Drawing costs `costMs` of the clock.
struct FakeRenderer {
  static constexpr int kPageHeight = 100;
  FakeClock& clock;
  uint64_t costMs = 0;
  int drawings = 0;
  pc::DisplayImage operator()(std::string_view bytes, const PrintoutOptions&) {
    ++drawings;
    clock.ms += costMs;
    if (bytes.find('!') != std::string_view::npos) throw std::runtime_error("the printout runs past 20 pages");
    int pages = 1 + int(bytes.size() > 0 ? (bytes.size() - 1) / 10 : 0);
    pc::DisplayImage paper{4, pages * kPageHeight + (pages - 1) * 8, {}};
    for (int page = 0; page < pages; ++page) {
      paper.rgb.insert(paper.rgb.end(), size_t(4 * kPageHeight), uint32_t(page + 1));
      if (page + 1 < pages) paper.rgb.insert(paper.rgb.end(), size_t(4 * 8), 0x808080u);
    }
    return paper;
  }
};

struct PageViewTest : ::testing::Test {
  FakeClock clock;
  FakeRenderer renderer{clock};
  PageView view{clock, [this](std::string_view b, const PrintoutOptions& o) { return renderer(b, o); }};
  std::string printed;

  std::optional<std::string> update(int pins = 24) {
    return view.update(PrinterPaper{pc::PortName::Lpt1, printed.size(), pins, [this] { return printed; }});
  }
  int drawingsOfPages() const { return renderer.drawings - blankDrawings; }
  int blankDrawings = 1;  // the page height, once a head
};

TEST_F(PageViewTest, ShowsTheLastPageAtTheRenderersPageHeight) {
  printed = std::string(25, 'x');  // three pages
  EXPECT_EQ(update(), std::nullopt);
  const PagePicture& page = view.page();
  ASSERT_EQ(page.image.height, FakeRenderer::kPageHeight);
  EXPECT_EQ(page.image.rgb.front(), 3u);
  EXPECT_EQ(page.image.rgb.back(), 3u);
  EXPECT_EQ(page.bytes, 25u);
  EXPECT_EQ(page.serial, 1u);
}

TEST_F(PageViewTest, DrawsAgainOnlyWhenBytesArrivedAndTheWaitIsOver) {
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_EQ(drawingsOfPages(), 1);
  clock.ms += 1000;
  update();
  EXPECT_EQ(drawingsOfPages(), 1) << "the same count is not drawn again";
  printed = "abc";
  clock.ms += 10;
  update();
  update();
  EXPECT_EQ(drawingsOfPages(), 2) << "a changed count after a long pause is drawn at once";
  printed += "d";
  clock.ms += PageView::kMinIntervalMs - 1;
  update();
  EXPECT_EQ(drawingsOfPages(), 2) << "too soon after the last drawing";
  clock.ms += 1;
  update();
  EXPECT_EQ(drawingsOfPages(), 3);
  EXPECT_EQ(view.page().bytes, 4u);
}

TEST_F(PageViewTest, ADrawingThatTookLongWaitsFourTimesItsCost) {
  update();
  printed = "a";
  clock.ms += 1000;
  renderer.costMs = 100;
  update();
  EXPECT_EQ(drawingsOfPages(), 2);
  printed = "ab";
  clock.ms += 4 * 100 - 1;
  update();
  EXPECT_EQ(drawingsOfPages(), 2);
  clock.ms += 1;
  update();
  EXPECT_EQ(drawingsOfPages(), 3);
}

TEST_F(PageViewTest, OtherPinsAreDrawnAgainAtTheirOwnPageHeight) {
  update(24);
  clock.ms += 1000;
  update(9);
  EXPECT_EQ(renderer.drawings, 4) << "blank paper and a page for each head";
  EXPECT_EQ(view.page().serial, 2u);
}

TEST_F(PageViewTest, AFailedDrawingIsToldOnceAndTheLastPageStays) {
  printed = "first";
  update();
  printed = "runaway!";
  clock.ms += 1000;
  std::optional<std::string> failure = update();
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, "LPT1's page: the printout runs past 20 pages");
  EXPECT_EQ(view.page().bytes, 5u);
  clock.ms += 1000;
  EXPECT_EQ(update(), std::nullopt) << "the same bytes are not tried again";
}

TEST(LivePageOfTheRenderer, IsOnePageOfBlankPaperHighWhateverTheCountOfPages) {
  FakeClock clock;
  PageView view(clock);
  std::string twoPages =
      "first\r\n\x0C"
      "second\r\n";
  ASSERT_EQ(view.update(PrinterPaper{pc::PortName::Lpt2, twoPages.size(), 24, [&] { return twoPages; }}), std::nullopt);
  PrintoutOptions options;
  pc::DisplayImage blank = drawPrintout({}, options);
  pc::DisplayImage all = drawPrintout(twoPages, options);
  ASSERT_GE(all.height, 2 * blank.height);
  EXPECT_EQ(view.page().image.width, blank.width);
  EXPECT_EQ(view.page().image.height, blank.height);
  EXPECT_EQ(view.page().port, pc::PortName::Lpt2);
  EXPECT_TRUE(std::equal(view.page().image.rgb.begin(), view.page().image.rgb.end(),
                         all.rgb.end() - ptrdiff_t(view.page().image.rgb.size())));
}

struct BesideCase {
  const char* name;
  int pictureWidth, targetWidth, targetHeight;
  Placement screen, page;
};
void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.name; }

class LivePageBeside : public ::testing::TestWithParam<BesideCase> {};

// A letter page of 1530 x 1980 dots.
TEST_P(LivePageBeside, TheScreenKeepsItsShapeLeftOfThePageAtTheWindowsHeight) {
  const BesideCase& c = GetParam();
  ScreenAndPage at = placeScreenAndPage(c.pictureWidth, 1530, 1980, c.targetWidth, c.targetHeight);
  auto same = [](const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  EXPECT_TRUE(same(at.screen, c.screen)) << at.screen.x << "," << at.screen.y << " " << at.screen.width << "x"
                                         << at.screen.height;
  EXPECT_TRUE(same(at.page, c.page)) << at.page.x << "," << at.page.y << " " << at.page.width << "x" << at.page.height;
}

INSTANTIATE_TEST_SUITE_P(Layout, LivePageBeside,
                         ::testing::Values(
                             // 640 x 480 grown by the page's column, 480 * 1530 / 1980 = 370.
                             BesideCase{"GrownWindow", 640, 1010, 480, {0, 0, 640, 480}, {640, 0, 370, 480}},
                             // The screen in whole steps of its size, as without the page.
                             BesideCase{"TallerWindow", 640, 1920, 1080, {223, 300, 640, 480}, {1086, 0, 834, 1080}},
                             // The column is at most half the window: the page gets smaller.
                             BesideCase{"NarrowWindow", 640, 600, 480, {0, 127, 300, 225}, {300, 46, 300, 388}},
                             BesideCase{"NoWindow", 640, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LivePageColumn, IsThePagesWidthAtTheHeightGiven) {
  EXPECT_EQ(pageColumnWidth(1530, 1980, 480), 370);
  EXPECT_EQ(pageColumnWidth(1530, 1980, 1980), 1530);
  EXPECT_EQ(pageColumnWidth(0, 0, 480), 0);
}

TEST(LiveScaleAveraged, EachDotIsTheMeanOfTheDotsItCovers) {
  // Two columns of 2 x 2 blocks: black and white dots, then grey ones.
  pc::DisplayImage picture{4, 2, {0x000000, 0xFFFFFF, 0x404040, 0x404040, 0xFFFFFF, 0x000000, 0x404040, 0x404040}};
  pc::DisplayImage out = scaleAveraged(picture, 2, 1);
  ASSERT_EQ(out.rgb.size(), 2u);
  EXPECT_EQ(out.rgb[0], 0x7F7F7Fu) << "a thin stroke stays as grey, not dropped";
  EXPECT_EQ(out.rgb[1], 0x404040u);
  pc::DisplayImage same = scaleAveraged(picture, 8, 4);
  EXPECT_EQ(same.width, 8) << "not smaller: drawn nearest";
  EXPECT_EQ(same.rgb[0], 0x000000u);
}

TEST(LiveWindowKeys, CtrlAltVAndSAreTheWindowsAndNothingElseIs) {
  EXPECT_EQ(windowCommandOf(HostKey::V, true), WindowCommand::TogglePage);
  EXPECT_EQ(windowCommandOf(HostKey::S, true), WindowCommand::SavePrintout);
  EXPECT_EQ(windowCommandOf(HostKey::V, false), std::nullopt);
  EXPECT_EQ(windowCommandOf(HostKey::P, true), std::nullopt) << "Ctrl+Alt+P is the PC's PrtSc";
  EXPECT_EQ(windowCommandOf(HostKey::Delete, true), std::nullopt) << "Ctrl+Alt+Del is the PC's";
}

TEST(LiveNotice, IsShownForItsTimeOnTheLiveClock) {
  TransientNotice notice;
  EXPECT_EQ(notice.current(0), std::nullopt);
  notice.show("saved out/lpt1-printout-1.png", 5000);
  EXPECT_EQ(notice.current(5000 + TransientNotice::kShownMs - 1), "saved out/lpt1-printout-1.png");
  EXPECT_EQ(notice.current(5000 + TransientNotice::kShownMs), std::nullopt);
  EXPECT_EQ(titleWithNotice("CGA, mode 3", notice.current(5000)), "CGA, mode 3 - saved out/lpt1-printout-1.png");
  EXPECT_EQ(titleWithNotice("CGA, mode 3", std::nullopt), "CGA, mode 3");
}

}  // namespace
}  // namespace host::live
