// Screen output over the video BIOS: attributes by start mode, the second
// screen, and strings written cell by cell.
#include "setup/textaus.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/setup/setup_fake_pc.h"

namespace setup {
namespace {

using testing::FakePc;
using testing::kTestPrefix;

TEST(TextausTest, TheStartModeChoosesModeAndAttributes) {
  struct Case {
    uint8_t startMode;
    // The modes initScreen is expected to set, in order. Start mode 7 expects none, while start
    // mode 3 still expects 3 to be set again.
    std::vector<uint8_t> modesSet;
    uint8_t normal, frame, text, select;
  };
  const std::vector<Case> cases = {
      {7, {}, 0x07, 0x0F, 0x0F, 0x70},   {3, {3}, 0x03, 0x0F, 0x0F, 0x78},
      {2, {3}, 0x03, 0x0F, 0x0F, 0x78},  {1, {3}, 0x03, 0x0F, 0x0F, 0x78},
      {4, {3}, 0x03, 0x0F, 0x0F, 0x78},  {0x10, {3}, 0x03, 0x0F, 0x0F, 0x78},
  };
  for (const Case& c : cases) {
    FakePc pc(c.startMode);
    Textaus t(pc.machine, kTestPrefix);
    t.initScreen();
    const SetupScreen& s = t.screen();
    EXPECT_EQ(s.startMode, c.startMode);
    // The cast makes a failure print the mode as a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(pc.video.modesSet, c.modesSet) << int(c.startMode);
    EXPECT_EQ(s.normalAttr, c.normal) << int(c.startMode);
    EXPECT_EQ(s.frameAttr, c.frame);
    EXPECT_EQ(s.textAttr, c.text);
    EXPECT_EQ(s.selectAttr, c.select) << int(c.startMode);
    EXPECT_EQ(s.outputPage, 0);
  }
}

TEST(TextausTest, MonochromeStartKeepsTheScreenFoundAtStart) {
  FakePc pc(7);
  // Put there before initScreen, so the cell survives only if start mode 7 causes neither a mode
  // set nor a clear.
  pc.video.put(0, 5, 5, 'Q', 0x70);
  Textaus t(pc.machine, kTestPrefix);
  t.initScreen();
  EXPECT_EQ(pc.video.charAt(0, 5, 5), 'Q');
  EXPECT_EQ(pc.video.attrAt(0, 5, 5), 0x70);
}

TEST(TextausTest, TheSecondScreenLeavesTheMenuScreenAsItWas) {
  for (uint8_t mode : {uint8_t(3), uint8_t(7)}) {
    FakePc pc(mode);
    Textaus t(pc.machine, kTestPrefix);
    t.initScreen();
    t.writeAt("MENU SCREEN", 10, 4, 0x78);
    t.fillAt('#', 0, 24, 0x1F, 80);
    // Taken after both writes and before the swap, so it holds the menu text and the filled bottom
    // row, characters and attributes alike.
    const std::vector<uint8_t> before = pc.video.pageBytes(0);

    t.swapScreen(true);
    t.clearScreen();
    t.writeAt("message", 0, 0, 0x0F);
    t.newLine();
    t.writeStr("more", 0x0F);
    // In mode 3 the message shows on page 1; in mode 7 the active page stays 0, yet page 0 must
    // still match the copy after swapping back.
    EXPECT_EQ(pc.video.activePage(), mode == 7 ? 0 : 1);
    t.swapScreen(false);

    EXPECT_EQ(pc.video.pageBytes(0), before) << int(mode);
    EXPECT_EQ(pc.video.activePage(), 0);
    EXPECT_EQ(t.screen().outputPage, 0);
  }
}

TEST(TextausTest, WriteStrLeavesTheCursorOnItsLastCharacter) {
  FakePc pc;
  Textaus t(pc.machine, kTestPrefix);
  t.initScreen();
  t.writeAt("AB", 3, 2, 0x0F);
  // A is at column 3 and the cursor rests on B at column 4, so C replaces B and D lands in column
  // 5.
  t.writeStr("CD", 0x78);
  EXPECT_EQ(pc.video.rowText(0, 2).substr(3, 4), "ACD ");
  EXPECT_EQ(pc.video.attrAt(0, 4, 2), 0x78) << "the second string overwrote the B";
  // The explicit length keeps the NUL and the Z in the view. X replaces D at column 5, Y goes to
  // column 6, and column 7 stays blank.
  t.writeStr(std::string_view("XY\0Z", 4), 0x0F);
  EXPECT_EQ(pc.video.rowText(0, 2).substr(3, 5), "ACXY ") << "a string ends at its NUL";
  t.writeAt("", 0, 0, 0x0F);
  EXPECT_EQ(pc.video.charAt(0, 0, 0), ' ');
}

TEST(TextausTest, ClearScreenUsesAttribute07hWhateverIsInUse) {
  FakePc pc;
  Textaus t(pc.machine, kTestPrefix);
  t.initScreen();
  // 2000 cells are 80 x 25, the whole page, so no blank or 07h found later can be left over from
  // before.
  t.fillAt('x', 0, 0, 0x4E, 2000);
  t.gotoXY(40, 12);
  t.clearScreen();
  for (int row : {0, 12, 24}) {
    EXPECT_EQ(pc.video.charAt(0, 79, row), ' ');
    EXPECT_EQ(pc.video.attrAt(0, 79, row), 0x07);
  }
  EXPECT_EQ(pc.video.cursor(0), std::make_pair(0, 0));
}

TEST(TextausTest, TheRestOfTheModuleReachesTheBios) {
  FakePc pc;
  Textaus t(pc.machine, kTestPrefix);
  t.initScreen();
  EXPECT_EQ(t.queryVideoMode(), 3);

  t.gotoXY(70, 1);
  t.writeStrAttr("HELLO", 0x1E);
  EXPECT_EQ(pc.video.rowText(0, 1).substr(70, 5), "HELLO");
  EXPECT_EQ(pc.video.attrAt(0, 74, 1), 0x1E);

  t.fillAt('z', 0, 2, 0x4F, 80);
  t.gotoXY(60, 2);
  t.clearToEndOfLine();
  EXPECT_EQ(pc.video.charAt(0, 59, 2), 'z');
  EXPECT_EQ(pc.video.charAt(0, 60, 2), ' ');
  EXPECT_EQ(pc.video.attrAt(0, 79, 2), 0x07);
  EXPECT_EQ(pc.video.charAt(0, 0, 3), ' ') << "nothing past the end of the row";

  t.gotoXY(0, 5);
  t.writeChar('k', 3);
  // Column 1 holds a k only if writeChar repeated it from column 0: the 3 is a count.
  t.gotoXY(1, 5);
  CharAttr ca = t.readCharAttr();
  EXPECT_EQ(ca.character, 'k');

  t.setCursorVisible(false);
  EXPECT_EQ(pc.video.cursorShape, 0x2028);
  t.setCursorVisible(true);
  EXPECT_EQ(pc.video.cursorShape, 0x0607);

  t.fillAt('a', 0, 10, 0x07, 80);
  // The window is rows 9 to 10 over columns 0 to 79. The row of a's moves from 10 to 9, and the
  // scrollDown below relies on finding it there.
  t.scrollUp(1, 0x07, 0, 9, 79, 10);
  EXPECT_EQ(pc.video.charAt(0, 0, 9), 'a');
  t.scrollDown(1, 0x07, 0, 9, 79, 10);
  EXPECT_EQ(pc.video.charAt(0, 0, 10), 'a');

  t.setPalette(0, 1);
  EXPECT_EQ(pc.video.palette, (std::vector<uint16_t>{0x0001}));

  t.setActivePage(1);
  EXPECT_EQ(pc.video.activePage(), 1);
  EXPECT_EQ(t.screen().outputPage, 1);
}

}  // namespace
}  // namespace setup
