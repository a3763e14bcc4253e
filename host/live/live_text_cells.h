// The text screen a live front end draws as characters: the cells of the
// active page with their attributes, read from video memory and the BIOS
// data area between hand-offs, as a program on the PC would find them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pc.h"
#include "platform/video/display_image.h"
#include "platform/video/pixel_text.h"

namespace host::live {

struct TextCell {
  uint8_t code = 0x20;       // code page 437
  uint8_t attribute = 0x07;  // as the adapter reads it
};

struct TextScreen {
  int columns = 0;  // 40 or 80
  int rows = 0;     // 25; 43 on an EGA's 350-line text
  bool monochrome = false;
  // Attribute bit 7 blinks (the power-on setting); else it brightens the
  // background.
  bool blinkBit = true;
  // What the colour display makes of the 16 attribute colours (an EGA's
  // palette registers may change them).
  pc::TextColours colours = pc::cgaTextColours();
  std::vector<TextCell> cells;  // row after row
};

// The monochrome display is the active one, as the BIOS's equipment word
// says (display bits 30h).
bool monochromeDisplayActive(pc::Machine& machine);

// The rows of the active display's text, by the BIOS data area: 25, or the
// EGA's own count (0040:0084) while the EGA is the active display; the
// byte is the EGA BIOS's and stays as it was while another card shows.
int activeTextRows(pc::Machine& machine);

// The active display's text page; nothing in a graphics mode.
std::optional<TextScreen> readTextScreen(pc::Pc& pc);

// How the characters of a graphics screen lie on its picture (`pictureWidth`
// dots wide), as the video BIOS draws them; nothing in a text mode.
std::optional<pc::CellGrid> graphicsCellGrid(pc::Pc& pc, int pictureWidth);

}  // namespace host::live
