// How a terminal shows one cell of the PC's text screen: the character as
// UTF-8 (code page 437's glyph) and the attribute as colours and styles.
#pragma once

#include <cstdint>

#include "host/live/live_text_cells.h"

namespace host::terminal {

struct CellLook {
  const char* utf8 = " ";
  uint32_t fore = 0xAAAAAA;  // 0xRRGGBB
  uint32_t back = 0x000000;
  bool bold = false;  // a bright foreground, also said as bold for terminals of 8 colours
  bool blink = false;
  bool underline = false;  // MDA's attribute 01h (and 09h)
};

// A colour display: 16 foreground colours, 8 background ones (16 when the
// blink bit brightens the background instead).
CellLook colourCellLook(live::TextCell cell, bool blinkBit);
// A monochrome display: normal or bright, underlined, reverse, hidden.
CellLook monoCellLook(live::TextCell cell);

inline CellLook cellLook(live::TextCell cell, const live::TextScreen& screen) {
  return screen.monochrome ? monoCellLook(cell) : colourCellLook(cell, screen.blinkBit);
}

}  // namespace host::terminal
