// How a terminal shows one cell of the PC's text screen: the character as
// UTF-8 (code page 437's glyph) and the attribute as the frame cell's
// colours and styles (bold: a bright foreground, which terminals of 8
// colours show so; underline: MDA's attribute 01h and 09h).
#pragma once

#include "host/live/live_text_cells.h"
#include "host/terminal/terminal_frame.h"
#include "platform/video/display_image.h"

namespace host::terminal {

// A colour display: 16 foreground colours, 8 background ones (16 when the
// blink bit brightens the background instead), in the display's `colours`.
FrameCell colourCellLook(live::TextCell cell, bool blinkBit, const pc::TextColours& colours);
// A monochrome display: normal or bright, underlined, reverse, hidden.
FrameCell monoCellLook(live::TextCell cell);

inline FrameCell cellLook(live::TextCell cell, const live::TextScreen& screen) {
  return screen.monochrome ? monoCellLook(cell) : colourCellLook(cell, screen.blinkBit, screen.colours);
}

}  // namespace host::terminal
