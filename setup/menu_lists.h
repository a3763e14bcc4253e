// The menus of INSTALL and the option words its choices put into the
// driver command line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// Every item fits a slot of 50 characters (49 and the NUL); all items of
// one list have the same length.
inline constexpr std::size_t kMenuItemSlot = 50;

struct MenuList {
  std::vector<std::string> items;

  std::size_t count() const { return items.size(); }
  // Length of the longest item.
  std::size_t width() const;
};

// ---- main menu ---------------------------------------------------------------
enum MainItem { kQuit = 0, kPrinter, kScreenCard, kPort, kPresets, kInstallation, kRemoval };

MenuList mainMenuList();
MenuList printerMenuList();
MenuList screenCardMenuList();
MenuList portMenuList();
MenuList presetMenuList();  // every line with its first value
MenuList installationMenuList();
MenuList removalMenuList();
MenuList printerClassMenuList();

// ---- preset lines ------------------------------------------------------------
inline constexpr std::size_t kPresetValueLength = 14;
inline constexpr std::size_t kPresetLines = 7;

struct PresetLine {
  std::string_view label;
  std::string_view firstValue;
  std::string_view secondValue;
};
extern const std::array<PresetLine, kPresetLines> kPresetLinesTable;

// ---- option words ---------------------------------------------------------------
// File names end in one blank, options begin and end in one; six are empty.
enum OptionWord {
  kWordDumpo24L = 0, kWordDumpo24H, kWordDumpo9,
  kWordEga, kWordCga, kWordMda, kWordHgc, kWordHgcPlus,
  kWordLpt1, kWordLpt2, kWordLpt3, kWordCom1, kWordCom2,
  kWordTextMode, kWordGraphic,
  kWordDraft, kWordLq,
  kWordColour, kWordBw,
  kWordNoBackground, kWordBg,
  kWordBothFormFeeds, kWordGraphicFf, kWordTextFf, kWordNoFf,
  kWordNoGraftabl, kWordGraftabl,
  kOptionWordCount
};
extern const std::array<std::string_view, kOptionWordCount> kOptionWords;

// An option word as a choice slot holds it: without its last character.
std::string slotText(OptionWord word);

// The first option word of each submenu; item i selects first + i.
inline constexpr OptionWord kFirstDriverWord = kWordDumpo24L;
inline constexpr OptionWord kFirstAdapterWord = kWordEga;
inline constexpr OptionWord kFirstPortWord = kWordLpt1;

}  // namespace setup
