// The menu on the screen and its keys: what the box shows while it waits,
// every key of the loop, accepting with Shift and Ctrl, cancelling, and
// the screen given back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/core/job_status.h"
#include "driver/menu/menu.h"
#include "driver/screen/geometry.h"
#include "platform/guest/bios_data.h"
#include "tests/driver/menu_cp437.h"
#include "tests/driver/menu_fixture.h"

namespace dumpo::menu_test {
namespace {

using namespace keys;

// What the job does around the menu.
void openMenu(MenuMachine& pc, std::vector<FakeKey> keys) {
  pc.keyboard.press(std::move(keys));
  saveUnderBox(pc.ctx);
  drawFrame(pc.ctx);
  try {
    runMenu(pc.ctx);
  } catch (const KeysExhausted&) {
    ADD_FAILURE() << "the menu wanted more keys than given";
  }
  restoreUnderBox(pc.ctx);
  EXPECT_TRUE(pc.keyboard.empty()) << "the menu ended before the last key";
}

std::string boxRow(MenuMachine& pc, int boxRow) {
  int left = pc.ctx.get(dv::boxLeft);
  int row = pc.ctx.get(dv::boxTop) + boxRow;
  std::string out;
  for (int c = 1; c <= 23; ++c) out += char(pc.video.cell(pc.ctx.get(dv::page), left + c, row).character);
  return out;
}

// The line whose markers are on, 0 when none is.
int highlightedLine(MenuMachine& pc) {
  int found = 0;
  for (int line = 1; line <= 4; ++line) {
    std::string row = boxRow(pc, line + 1);
    if (row[1] == '\x10' && row[21] == '\x11') found = found ? -1 : line;
  }
  return found;
}


// A value line as the box shows it, plain or with the markers on.
std::string plainRow(const char* value) { return cp437("║") + cp437(value) + cp437("║"); }
std::string markedRow(const char* value) {
  std::string row = plainRow(value);
  row[1] = '\x10';
  row[21] = '\x11';
  return row;
}

// ---- the box while it waits ------------------------------------------

TEST(MenuDisplay, ShowsFrameValuesAndTheMarkedFirstLine) {
  struct Case {
    const BuildProfile& profile;
    uint8_t columns;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {kProfile24H, 80,
       {cp437("╔══ QUARN Dumpo 24H ══╗"), markedRow("     Text 12 CPI     "), plainRow("        Draft        "),
        plainRow("       farbig        "), plainRow("  ohne Hintergrund   "), cp437("╚══ Enter·ENTER·Esc ══╝")}},
      {kProfile24L, 40,
       {cp437("╔══ QUARN Dumpo 24L ══╗"), markedRow("     Text 12 CPI     "), plainRow("        Draft        "),
        plainRow("       farbig        "), plainRow("  ohne Hintergrund   "), cp437("╚══ Enter·ENTER·Esc ══╝")}},
      {kProfile9, 80,
       {cp437("╔═══ QUARN Dumpo 9 ═══╗"), markedRow("     Text 12 CPI     "), plainRow("        Draft        "),
        plainRow("       farbig        "), plainRow("  ohne Hintergrund   "), cp437("╚══ Enter·ENTER·Esc ══╝")}},
  };
  for (const Case& c : cases) {
    MenuMachine pc(c.profile);
    pc.video.fillPattern();
    pc.setScreen(3, c.columns);
    const auto before = pc.video.cells();
    std::vector<std::string> shown;
    bool outsideUntouched = true;
    pc.keyboard.onRead = [&] {
      for (int r = 1; r <= 6; ++r) shown.push_back(boxRow(pc, r));
      int left = pc.ctx.get(dv::boxLeft) + 1;
      for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
          bool inBox = row >= 10 && row <= 15 && col >= left && col < left + 23;
          if (!inBox && !(pc.video.cell(0, col, row) == before[0][size_t(row * 80 + col)])) outsideUntouched = false;
        }
      }
    };
    openMenu(pc, {kEsc});
    EXPECT_EQ(shown, c.rows) << c.profile.name;
    EXPECT_TRUE(outsideUntouched) << c.profile.name;
  }
}

TEST(MenuDisplay, TextScreenInGraphicPrintShowsNotPossible) {
  MenuMachine pc;
  pc.setScreen(7);
  pc.ctx.set(dv::printMode, 0);
  loadSizeList(pc.ctx);
  std::string line2;
  pc.keyboard.onRead = [&] { line2 = boxRow(pc, 3); };
  openMenu(pc, {kDown, kRight, kEsc});
  EXPECT_EQ(line2, markedRow("    NICHT MÖGLICH    "));
}

// ---- keys -------------------------------------------------------------------

struct KeyCase {
  const char* what;
  std::vector<FakeKey> keys;   // Esc follows
  uint8_t printMode, typeface, colourPrint, background;
  std::vector<int> highlighted;  // at each key read, Esc's included
};

TEST(MenuKeys, StepAndMoveAlikeFromArrowsDigitsAndSigns) {
  const std::vector<KeyCase> cases = {
      {"right arrow", {kRight}, 3, 0, 1, 0, {1, 1}},
      {"plus", {kPlus}, 3, 0, 1, 0, {1, 1}},
      {"keypad plus", {kKeypadPlus}, 3, 0, 1, 0, {1, 1}},
      {"keypad 6", {kKeypad6}, 3, 0, 1, 0, {1, 1}},
      {"digit 6", {kDigit6}, 3, 0, 1, 0, {1, 1}},
      {"left arrow", {kLeft}, 1, 0, 1, 0, {1, 1}},
      {"minus", {kMinus}, 1, 0, 1, 0, {1, 1}},
      {"keypad minus", {kKeypadMinus}, 1, 0, 1, 0, {1, 1}},
      {"keypad 4", {kKeypad4}, 1, 0, 1, 0, {1, 1}},
      {"digit 4", {kDigit4}, 1, 0, 1, 0, {1, 1}},
      {"down arrow", {kDown, kRight}, 2, 1, 1, 0, {1, 2, 2}},
      {"keypad 2", {kKeypad2, kRight}, 2, 1, 1, 0, {1, 2, 2}},
      {"digit 2", {kDigit2, kLeft}, 2, 11, 1, 0, {1, 2, 2}},
      {"up arrow", {kDown, kDown, kUp, kRight}, 2, 1, 1, 0, {1, 2, 3, 2, 2}},
      {"keypad 8", {kDown, kDown, kKeypad8, kRight}, 2, 1, 1, 0, {1, 2, 3, 2, 2}},
      {"digit 8", {kDown, kDown, kDigit8, kRight}, 2, 1, 1, 0, {1, 2, 3, 2, 2}},
      {"up on line 1 stays", {kUp, kUp, kRight}, 3, 0, 1, 0, {1, 1, 1, 1}},
      {"down on line 4 stays", {kDown, kDown, kDown, kDown, kDown, kRight}, 2, 0, 1, 1, {1, 2, 3, 4, 4, 4, 4}},
      {"line 3 toggles colour", {kDown, kDown, kLeft, kLeft, kLeft}, 2, 0, 0, 0, {1, 2, 3, 3, 3, 3}},
      {"print mode wraps forward", {kRight, kRight, kRight, kRight}, 0, 0, 1, 0, {1, 1, 1, 1, 1}},
      {"other keys do nothing", {{'x', 0x2D}, {0, 0x3B}, {0x0A, 0x24}, {' ', 0x39}}, 2, 0, 1, 0, {1, 1, 1, 1, 1}},
  };
  for (const KeyCase& c : cases) {
    MenuMachine pc;
    pc.setScreen(3);
    loadSizeList(pc.ctx);
    std::vector<int> highlighted;
    pc.keyboard.onRead = [&] { highlighted.push_back(highlightedLine(pc)); };
    std::vector<FakeKey> keys = c.keys;
    keys.push_back(kEsc);
    openMenu(pc, keys);
    EXPECT_EQ(pc.ctx.get(dv::printMode), c.printMode) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::typeface), c.typeface) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::colourPrint), c.colourPrint) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::background), c.background) << c.what;
    EXPECT_EQ(highlighted, c.highlighted) << c.what;
    EXPECT_EQ(jobStatus(pc.ctx), JobStatus::CancelledInMenu) << c.what;
  }
}

TEST(MenuKeys, ASteppedValueIsRedrawnAtOnce) {
  MenuMachine pc;
  pc.setScreen(4, 40);
  loadSizeList(pc.ctx);
  std::vector<std::string> line2;
  pc.keyboard.onRead = [&] { line2.push_back(boxRow(pc, 3)); };
  // Graphik shows the size; back to text shows the typeface again.
  openMenu(pc, {kLeft, kLeft, kDown, kRight, kUp, kRight, kEsc});
  EXPECT_EQ(line2, (std::vector<std::string>{
                       plainRow("        Draft        "), plainRow("        Draft        "),
                       plainRow(" 20,3∙16,9 cm²  1,11 "), markedRow(" 20,3∙16,9 cm²  1,11 "),
                       markedRow(" 15,1∙11,3 cm²  1,00 "), plainRow(" 15,1∙11,3 cm²  1,00 "),
                       plainRow("        Draft        ")}));
}

// ---- leaving --------------------------------------------------------------

TEST(MenuKeys, EnterSetsThisJobsFormFeedAndFlushFromShiftAndCtrl) {
  struct Case {
    const char* what;
    FakeKey enter;
    uint8_t formFeed;
    uint8_t flush, jobFormFeed;
  };
  const Case cases[] = {
      {"plain", {0x0D, 0x1C, 0x00}, 3, 0, 3},
      {"right shift", {0x0D, 0x1C, 0x01}, 3, 1, 3},
      {"left shift", {0x0D, 0x1C, 0x02}, 2, 1, 2},
      {"ctrl, always becomes never", {0x0D, 0x1C, 0x04}, 3, 0, 0},
      {"ctrl, never becomes always", {0x0D, 0x1C, 0x04}, 0, 0, 3},
      {"ctrl, text only becomes graphic only", {0x0D, 0x1C, 0x04}, 1, 0, 2},
      {"shift and ctrl", {0x0D, 0x1C, 0x05}, 2, 1, 1},
      {"other shift bits do not count", {0x0D, 0x1C, 0xF8}, 1, 0, 1},
      {"ctrl+enter as the keyboard reports it", {0x0A, 0x1C, 0x04}, 3, 0, 0},
      {"keypad enter", {0x0D, 0xE0, 0x00}, 1, 0, 1},
  };
  for (const Case& c : cases) {
    MenuMachine pc;
    pc.setScreen(3);
    loadSizeList(pc.ctx);
    pc.ctx.set(dv::formFeed, c.formFeed);
    pc.ctx.set(dv::jobFormFeed, 0x55);
    pc.ctx.set(dv::flushBeforePrint, 1);
    openMenu(pc, {c.enter});
    EXPECT_EQ(jobStatus(pc.ctx), JobStatus::Running) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::flushBeforePrint), c.flush) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::jobFormFeed), c.jobFormFeed) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::formFeed), c.formFeed) << c.what;
    // The next job starts from the installed settings again.
    openMenu(pc, {kEnter});
    EXPECT_EQ(pc.ctx.get(dv::flushBeforePrint), 0) << c.what;
    EXPECT_EQ(pc.ctx.get(dv::jobFormFeed), c.formFeed) << c.what;
  }
}

TEST(MenuKeys, NumbersThatAreNoModeAreIgnoredWithoutASound) {
  // Ctrl+Break leaves a key with code and scan code 0 in the buffer.
  const FakeKey ignored[] = {altKeypad(8), altKeypad(9), altKeypad(12), altKeypad(19), altKeypad(255),
                             FakeKey{0x00, 0x00}};
  for (FakeKey key : ignored) {
    MenuMachine pc;
    pc.setScreen(3);
    loadSizeList(pc.ctx);
    std::vector<int> highlighted;
    pc.keyboard.onRead = [&] { highlighted.push_back(highlightedLine(pc)); };
    openMenu(pc, {kDown, key, kRight, kEsc});
    EXPECT_EQ(pc.speaker.tones(), 0) << int(key.character);
    EXPECT_EQ(pc.ctx.get(dv::mode), 3) << int(key.character);
    EXPECT_EQ(pc.ctx.get(dv::typeface), 1) << int(key.character);
    EXPECT_EQ(highlighted, (std::vector<int>{1, 2, 2, 2})) << int(key.character);
  }
}

// ---- the screen given back --------------------------------------------

TEST(MenuKeys, EscGivesBackTheScreenAndKeepsChangedValues) {
  struct Case {
    uint8_t mode;
    uint8_t columns;
    bool direct;
  };
  const Case cases[] = {{0, 40, false}, {1, 40, false}, {2, 80, false}, {3, 80, false}, {7, 80, false},
                        {4, 40, false}, {5, 40, false}, {6, 80, false}, {0x0D, 40, false}, {0x0E, 80, false},
                        {0x0F, 80, false}, {0x10, 80, false}, {4, 40, true}, {5, 40, true}, {6, 80, true},
                        {0x11, 80, true}, {0x12, 80, true}};
  for (const Case& c : cases) {
    MenuMachine pc;
    pc.video.fillPattern();
    for (uint32_t i = 0; i < 0x18000; ++i) pc.m.write8(0xA0000 + 0x10000 + i, uint8_t(i * 13 + i / 97));
    pc.setScreen(c.mode, c.columns, 25, c.direct);
    if (c.mode == 0x12) pc.ctx.set(dv::page, 1);
    loadSizeList(pc.ctx);
    const auto cells = pc.video.cells();
    const auto pixels = pc.video.pixels();
    std::vector<uint8_t> memory;
    for (uint32_t i = 0; i < 0x18000; ++i) memory.push_back(pc.m.read8(0xB0000 + i));
    bool menuShown = false;
    pc.keyboard.onRead = [&] {
      bool changed = pc.video.cells() != cells || pc.video.pixels() != pixels;
      for (uint32_t i = 0; i < 0x18000 && !changed; ++i) changed = pc.m.read8(0xB0000 + i) != memory[i];
      menuShown = menuShown || changed;
    };
    openMenu(pc, {kRight, kDown, kLeft, kDown, kRight, kEsc});
    EXPECT_TRUE(menuShown) << "mode " << int(c.mode);
    EXPECT_EQ(jobStatus(pc.ctx), JobStatus::CancelledInMenu) << "mode " << int(c.mode);
    if (c.mode <= 3 || c.mode == 7) {
      EXPECT_EQ(pc.video.cells(), cells) << "mode " << int(c.mode);
    } else {
      EXPECT_EQ(pc.video.pixels(), pixels) << "mode " << int(c.mode);
    }
    bool memoryKept = true;
    for (uint32_t i = 0; i < 0x18000; ++i) memoryKept = memoryKept && pc.m.read8(0xB0000 + i) == memory[i];
    EXPECT_TRUE(memoryKept) << "mode " << int(c.mode);
    EXPECT_EQ(pc.ctx.get(dv::printMode), 3) << "mode " << int(c.mode);
    EXPECT_EQ(pc.ctx.get(dv::typeface), 11) << "mode " << int(c.mode);
    EXPECT_EQ(pc.ctx.get(dv::colourPrint), 0) << "mode " << int(c.mode);
  }
}

// ---- menu colours -----------------------------------------------------

TEST(MenuColours, CgaGraphicsMenuStandsOutAgainstTheBackground) {
  struct Case {
    const char* what;
    uint8_t colourSelect;
    uint8_t attribute;
  };
  const Case cases[] = {{"blue background", 0x01, 1}, {"green background", 0x02, 2},
                        {"intense blue", 0x09, 1},    {"red background", 0x04, 1},
                        {"cyan background", 0x03, 2}};
  for (const Case& c : cases) {
    for (bool direct : {false, true}) {
      MenuMachine pc;
      pc.setScreen(4, 40, 25, direct);
      pc::bda::biosData(pc.m).set(pc::bda::kModeSelect, 0x2A);
      pc::bda::biosData(pc.m).set(pc::bda::kPaletteByte, c.colourSelect);
      pc::bda::biosData(pc.m).set(pc::bda::kColumns, 40);
      deriveGeometry(pc.ctx);
      loadSizeList(pc.ctx);
      std::vector<int> attributes;
      std::vector<int> pixelValues(4, 0);
      pc.keyboard.onRead = [&] {
        for (int row = 10; row <= 15; ++row) {
          for (int col = 9; col <= 31; ++col) attributes.push_back(pc.video.cell(0, col, row).attribute);
        }
        for (uint32_t y = 80; y < 128; ++y) {
          for (uint32_t x = 72; x < 256; ++x) {
            uint8_t byte = pc.m.read8(0xB8000 + 0x2000u * (y & 1) + 80u * (y >> 1) + (x >> 2));
            ++pixelValues[(byte >> (6 - 2 * (x & 3))) & 3];
          }
        }
      };
      openMenu(pc, {kEsc});
      if (!direct) {
        EXPECT_EQ(attributes, std::vector<int>(23 * 6, c.attribute)) << c.what;
      } else {
        // Painted by the driver: colour 2 on colour 1, nothing else.
        EXPECT_EQ(pixelValues[0] + pixelValues[3], 0) << c.what;
        EXPECT_GT(pixelValues[1], 0) << c.what;
        EXPECT_GT(pixelValues[2], 0) << c.what;
      }
    }
  }
}


// ---- forcing a mode ---------------------------------------------------

TEST(MenuForcedMode, AltSixOnATextScreenReadsItAsCgaGraphics) {
  MenuMachine pc;
  pc.video.fillPattern();
  pc::bda::biosData(pc.m).set(pc::bda::kVideoMode, 3);
  pc::bda::biosData(pc.m).set(pc::bda::kColumns, 80);
  pc.setScreen(3);
  pc.ctx.set(dv::printMode, 0);
  loadSizeList(pc.ctx);
  const auto pixels = pc.video.pixels();
  std::vector<int> highlighted;
  std::vector<std::string> line2;
  std::vector<int> tones;
  pc.keyboard.onRead = [&] {
    highlighted.push_back(highlightedLine(pc));
    line2.push_back(boxRow(pc, 3));
    tones.push_back(pc.speaker.tones());
  };
  openMenu(pc, {kDown, altKeypad(6), kEsc});
  EXPECT_EQ(tones, (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(highlighted, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(line2, (std::vector<std::string>{plainRow("    NICHT MÖGLICH    "), markedRow("    NICHT MÖGLICH    "),
                                             plainRow(" 20,3∙16,9 cm²  1,11 ")}));
  EXPECT_EQ(pc.ctx.get(dv::mode), 6);
  EXPECT_EQ(pc.ctx.get(dv::lastSizeChoice), 3);
  EXPECT_EQ(jobStatus(pc.ctx), JobStatus::CancelledInMenu);
  // The box was saved and given back as pixels in the forced mode.
  EXPECT_EQ(pc.video.pixels(), pixels);
}

TEST(MenuForcedMode, StartsAgainFromTheFirstSizeOfTheNewMode) {
  MenuMachine pc;
  pc::bda::biosData(pc.m).set(pc::bda::kVideoMode, 4);
  pc::bda::biosData(pc.m).set(pc::bda::kColumns, 40);
  pc.setScreen(4, 40);
  pc.ctx.set(dv::printMode, 0);
  loadSizeList(pc.ctx);
  std::string line2;
  pc.keyboard.onRead = [&] { line2 = boxRow(pc, 3); };
  openMenu(pc, {kDown, kRight, kRight, altKeypad(0x0F), kDown, kLeft, kEnter});
  EXPECT_EQ(pc.ctx.get(dv::mode), 0x0F);
  EXPECT_EQ(pc.ctx.get(dv::sizeChoice), 3);
  EXPECT_EQ(line2, markedRow(" 13,6∙18,1 cm²  1,00 "));
  EXPECT_EQ(jobStatus(pc.ctx), JobStatus::Running);
}

}  // namespace
}  // namespace dumpo::menu_test
