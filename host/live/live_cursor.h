// The text cursor and the blink phase of a live picture.
//
// save-screen draws the cursor and the blinking characters shown; a live
// picture is drawn in the blink phase the monitor showed at its moment.
#pragma once

#include "platform/machine.h"
#include "platform/video/display_image.h"

namespace host::live {

// The CRT controller's blink: the cursor every 16 frames (8 on, 8 off),
// blinking characters every 32; 60 frames a second on a colour display,
// 50 on a monochrome one. The phase a display's picture is drawn in.
pc::DisplayPhase blinkPhase(pc::VirtualTime now, bool monochrome);

// Where the cursor of the active page stands, by the BIOS data area.
struct CursorView {
  bool shown = false;  // a text mode, cursor on and inside the page
  int column = 0;
  int row = 0;
  int cellWidth = 0;  // dots of the picture
  int cellHeight = 0;
  int firstLine = 0;  // scan lines within the cell; first > last: the
  int lastLine = 0;   // cursor wraps round the cell, as on the 6845
};
// `textMode`: the display shows text; the cells are the picture's size
// divided into the BIOS's columns and rows.
CursorView cursorOf(pc::Machine& machine, int pictureWidth, int pictureHeight, bool textMode);

}  // namespace host::live
