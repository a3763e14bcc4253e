#include "setup/menu_lists.h"

#include <algorithm>

namespace setup {

namespace {

MenuList listOf(std::initializer_list<std::string_view> items) {
  MenuList list;
  for (std::string_view item : items) list.items.emplace_back(item);
  return list;
}

}  // namespace

std::size_t MenuList::width() const {
  std::size_t w = 0;
  for (const std::string& item : items) w = std::max(w, item.size());
  return w;
}

MenuList mainMenuList() {
  return listOf({
      "       BEENDEN        ",
      "    Druckerauswahl    ",
      "   Bildschirmkarte    ",
      " Druckerschnittstelle ",
      "   Voreinstellungen   ",
      "     Installation     ",
      "      Entfernen       ",
  });
}

MenuList printerMenuList() {
  return listOf({
      " 24 Nadel Drucker (Version L) ",
      " 24 Nadel Drucker (Version H) ",
      "  9 Nadel Drucker             ",
  });
}

MenuList screenCardMenuList() {
  return listOf({
      "   EGA - Karte    ",
      "   CGA - Karte    ",
      "   MDA - Karte    ",
      " Hercules - Karte ",
      " QUARN PZ1 (mono) ",
  });
}

MenuList portMenuList() {
  return listOf({
      " 1. parallele Schnittstelle (LPT1) ",
      " 2. parallele Schnittstelle (LPT2) ",
      " 3. parallele Schnittstelle (LPT3) ",
      " 1. serielle  Schnittstelle (COM1) ",
      " 2. serielle  Schnittstelle (COM2) ",
  });
}

const std::array<PresetLine, kPresetLines> kPresetLinesTable = {{
    {"Modus                   ", " Text         ", " Grafik       "},
    {"Schrift                 ", " Draft        ", " LQ           "},
    {"Farbe                   ", " Farbe        ", " Schwarz/Wei\xE1 "},
    {"Hintergrund             ", " NEIN         ", " JA           "},
    {"Text   - Seitenvorschub ", " JA           ", " NEIN         "},
    {"Grafik - Seitenvorschub ", " JA           ", " NEIN         "},
    {"Grafikzeichensatz       ", " Nein         ", " JA           "},
}};

MenuList presetMenuList() {
  MenuList list;
  for (const PresetLine& line : kPresetLinesTable) {
    list.items.push_back(std::string(line.firstValue) + std::string(line.label));
  }
  return list;
}

MenuList installationMenuList() {
  return listOf({
      " Print Screen im Arbeitsspeicher installieren ",
      " Print Screen in    AUTOEXEC.BAT installieren ",
  });
}

MenuList removalMenuList() {
  return listOf({
      " Print Screen aus dem Speicher l\x94schen ",
      " Print Screen aus AUTOEXEC.BAT l\x94schen ",
  });
}

MenuList printerClassMenuList() {
  return listOf({
      " 24 Nadel Drucker ",
      "  9 Nadel Drucker ",
  });
}

const std::array<std::string_view, kOptionWordCount> kOptionWords = {
    "DUMPO24L ", "DUMPO24H ", "DUMPO9 ",
    " EGA ", " CGA ", " MDA ", " HGC ", " HGC+ ",
    " LPT1 ", " LPT2 ", " LPT3 ", " COM1 ", " COM2 ",
    "", " GRAPHIC ",
    "", " LQ ",
    "", " BW ",
    "", " BG ",
    "", " GraphicFF ", " TextFF ", " NoFF ",
    "", " GRAFTABL ",
};

std::string slotText(OptionWord word) {
  std::string_view w = kOptionWords[word];
  if (w.empty()) return {};
  return std::string(w.substr(0, w.size() - 1));
}

}  // namespace setup
