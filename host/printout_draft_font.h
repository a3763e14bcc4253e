// The printer's draft typeface: characters of dots, struck by the same
// pins as bit images.
#pragma once

#include <array>
#include <cstdint>

namespace host {

// One character as the head strikes it: columns of pins across the
// character cell, bit p of a column being pin p from the top.
struct DotGlyph {
  int places = 0;        // column places the cell is divided into
  std::array<uint32_t, 16> columns{};
  int first = 0;         // the first place with a dot (0 for a blank)
  int used = 0;          // places up to the last one with a dot
};

// The draft glyph of code page 437 character `glyph` on a head of 24 or 9
// pins. Letters, digits, signs and the accented letters of the national
// character sets are the printer's own 5 x 9 dot designs; the graphics of
// code page 437 (frames, blocks, Greek) are the PC's ROM cells, which fill
// the cell so that frames join.
DotGlyph draftGlyph(uint8_t glyph, int pins);

}  // namespace host
