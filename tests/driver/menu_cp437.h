// Writing the menu's expected texts in tests as they read on screen: the
// few non-ASCII characters the menu uses, turned into code page 437.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace dumpo::menu_test {

inline std::string cp437(std::string_view utf8) {
  static const std::pair<std::string_view, char> kGlyphs[] = {
      {"\u2219", '\xF9'}, {"\u00B2", '\xFD'}, {"\u00D6", '\x99'}, {"\u00DF", '\xE1'},
      {"\u2554", '\xC9'}, {"\u2550", '\xCD'}, {"\u2557", '\xBB'}, {"\u2551", '\xBA'},
      {"\u255A", '\xC8'}, {"\u255D", '\xBC'}, {"\u00B7", '\xFA'}, {"\u25BA", '\x10'},
      {"\u25C4", '\x11'},
  };
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    bool matched = false;
    for (auto [glyph, byte] : kGlyphs) {
      if (utf8.substr(i, glyph.size()) == glyph) {
        out += byte;
        i += glyph.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += utf8[i++];
  }
  return out;
}

}  // namespace dumpo::menu_test
