// The printer's letter-quality typefaces as ESC k numbers them, and the
// free fonts of Debian that draw them.
#pragma once

#include <array>
#include <cstdint>

namespace host {

struct Typeface {
  uint8_t number;  // n of ESC k n
  const char* name;
  // Font files to try in order, upright and italic; an empty entry ends
  // the list. Both under /usr/share/fonts (installed by install-deps).
  std::array<const char*, 2> upright;
  std::array<const char*, 2> italic;
  bool slantsItself;  // no italic font: the upright one is slanted
  double points;      // the size of its em
};

// ESC k n: nullptr for a typeface the printer does not have, which keeps
// the one it has.
const Typeface* typefaceOf(uint8_t number);

}  // namespace host
