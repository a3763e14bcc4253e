// The user's choices, the preset lines and the driver command line they
// build; the menu texts and where their boxes stand.
#include "setup/setup_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/menu_box.h"

namespace setup {
namespace {

std::string commandLineOf(SetupChoices c) {
  buildCommandLine(c);
  return c.commandLine;
}

TEST(SetupChoicesTest, DefaultsDependOnTheStartMode) {
  EXPECT_EQ(commandLineOf(defaultChoices(7)), "DUMPO24H HGC LPT1");
  for (uint8_t mode : std::initializer_list<uint8_t>{0, 1, 2, 3, 4, 6, 0x0D, 0x10}) {
    EXPECT_EQ(commandLineOf(defaultChoices(mode)), "DUMPO24H CGA LPT1") << int(mode);
  }
}

TEST(SetupChoicesTest, EachSubmenuItemPutsItsOptionWord) {
  struct Case {
    void (*apply)(SetupChoices&, int);
    int item;
    const char* line;
  };
  const std::vector<Case> cases = {
      {applyPrinter, 0, "DUMPO24L CGA LPT1"}, {applyPrinter, 1, "DUMPO24H CGA LPT1"},
      {applyPrinter, 2, "DUMPO9 CGA LPT1"},   {applyAdapter, 0, "DUMPO24H EGA LPT1"},
      {applyAdapter, 2, "DUMPO24H MDA LPT1"}, {applyAdapter, 3, "DUMPO24H HGC LPT1"},
      {applyAdapter, 4, "DUMPO24H HGC+ LPT1"}, {applyPort, 1, "DUMPO24H CGA LPT2"},
      {applyPort, 2, "DUMPO24H CGA LPT3"},    {applyPort, 3, "DUMPO24H CGA COM1"},
      {applyPort, 4, "DUMPO24H CGA COM2"},
  };
  for (const Case& c : cases) {
    SetupChoices choices = defaultChoices(3);
    c.apply(choices, c.item);
    EXPECT_EQ(commandLineOf(choices), c.line);
  }
}

TEST(SetupChoicesTest, TogglingAPresetLineShowsTheOtherValueAndSetsItsOption) {
  struct Case {
    int line;
    const char* item;  // after one toggle
    const char* commandLine;
  };
  const std::vector<Case> cases = {
      {0, " Grafik       Modus                   ", "DUMPO24H CGA LPT1 GRAPHIC"},
      {1, " LQ           Schrift                 ", "DUMPO24H CGA LPT1 LQ"},
      {2, " Schwarz/Wei\xE1 Farbe                   ", "DUMPO24H CGA LPT1 BW"},
      {3, " JA           Hintergrund             ", "DUMPO24H CGA LPT1 BG"},
      {4, " NEIN         Text   - Seitenvorschub ", "DUMPO24H CGA LPT1 GraphicFF"},
      {5, " NEIN         Grafik - Seitenvorschub ", "DUMPO24H CGA LPT1 TextFF"},
      {6, " JA           Grafikzeichensatz       ", "DUMPO24H CGA LPT1 GRAFTABL"},
  };
  for (const Case& c : cases) {
    SetupChoices choices = defaultChoices(3);
    MenuList presets = presetMenuList();
    const std::string first = presets.items[std::size_t(c.line)];
    togglePreset(choices, presets, c.line);
    EXPECT_EQ(presets.items[std::size_t(c.line)], c.item);
    EXPECT_EQ(commandLineOf(choices), c.commandLine);
    togglePreset(choices, presets, c.line);
    EXPECT_EQ(presets.items[std::size_t(c.line)], first) << "a second toggle shows the first value again";
    EXPECT_EQ(commandLineOf(choices), "DUMPO24H CGA LPT1");
  }
}

TEST(SetupChoicesTest, FormFeedOptionFollowsBothFormFeedLines) {
  struct Case {
    bool toggleText, toggleGraphic;
    const char* option;
  };
  const std::vector<Case> cases = {
      {false, false, ""}, {true, false, " GraphicFF"}, {false, true, " TextFF"}, {true, true, " NoFF"}};
  for (const Case& c : cases) {
    SetupChoices choices = defaultChoices(3);
    MenuList presets = presetMenuList();
    if (c.toggleText) togglePreset(choices, presets, 4);
    if (c.toggleGraphic) togglePreset(choices, presets, 5);
    EXPECT_EQ(choices.formFeedOption, c.option);
  }
}

TEST(SetupChoicesTest, EveryChoiceChangedGivesTheLongestLine) {
  SetupChoices choices = defaultChoices(3);
  MenuList presets = presetMenuList();
  applyPrinter(choices, 2);
  applyAdapter(choices, 4);
  applyPort(choices, 4);
  for (int line = 0; line < 7; ++line) togglePreset(choices, presets, line);
  EXPECT_EQ(commandLineOf(choices), "DUMPO9 HGC+ COM2 GRAPHIC LQ BW BG NoFF GRAFTABL");
}

TEST(MenuListsTest, BoxesStandWhereTheScreenLayoutPutsThem) {
  struct Case {
    const char* what;
    MenuList list;
    int left, right, width, count;
  };
  const std::vector<Case> cases = {
      {"printer", printerMenuList(), 22, 55, 30, 3},
      {"screen card", screenCardMenuList(), 28, 49, 18, 5},
      {"port", portMenuList(), 20, 58, 35, 5},
      {"presets", presetMenuList(), 18, 59, 38, 7},
      {"installation", installationMenuList(), 14, 63, 46, 2},
      {"removal", removalMenuList(), 18, 60, 39, 2},
  };
  for (const Case& c : cases) {
    int column = centreColumn(c.list);
    EXPECT_EQ(column - 2, c.left) << c.what;
    EXPECT_EQ(column + int(c.list.width()) + 1, c.right) << c.what;
    EXPECT_EQ(int(c.list.count()), c.count) << c.what;
    for (const std::string& item : c.list.items) EXPECT_EQ(int(item.size()), c.width) << c.what << ": " << item;
  }
  MenuList main = mainMenuList();
  for (const std::string& item : main.items) EXPECT_EQ(item.size(), 22u) << item;
  for (const std::string& item : printerClassMenuList().items) EXPECT_EQ(item.size(), 18u) << item;
}

}  // namespace
}  // namespace setup
