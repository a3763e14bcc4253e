// What a display shows, dot for dot, in the adapter's colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/video/video_hardware.h"

namespace pc {

struct DisplayImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
};

// Where the display's blink stands: the cursor and the blinking characters
// shown or not. save-screen draws both shown, so a screen always gives the
// same picture; a live view follows the blink.
struct DisplayPhase {
  bool cursorOn = true;
  bool blinkingOn = true;
};

// The picture of the monochrome or the colour display: text with its
// cursor and blinking characters in `phase`, or graphics.
DisplayImage renderDisplay(const VideoHardware& hw, bool monochrome, DisplayPhase phase = {});

// The four colours of CGA 320 x 200 graphics (two of 640 x 200) for the
// mode control (3D8h) and colour select (3D9h) registers.
std::array<uint32_t, 4> cgaGraphicsColours(uint8_t modeReg, uint8_t colourReg);
// The colour of a pixel value or attribute colour on a colour EGA,
// through its palette registers.
uint32_t egaColour(const EgaCard::View& ega, int value);
// Monochrome dots: 0 off, 1 normal, 2 bright.
uint32_t monoLevel(int level);

// The colours a text cell is drawn in.
struct CellColours {
  uint32_t fore, back;
  bool underline;
};
// The MDA's rules for an attribute: 70h (and F0h, F8h...) reverse video;
// 00h, 08h, 80h, 88h nothing shown; the low three bits 001 underlined;
// bit 3 a bright foreground.
CellColours monoAttribute(uint8_t attr);

// The 16 colours a colour text attribute names: the CGA's own, or what an
// EGA's palette registers make of them.
using TextColours = std::array<uint32_t, 16>;
TextColours cgaTextColours();
TextColours egaTextColours(const EgaCard::View& ega);
// Those of the card on the colour display as it stands.
TextColours colourTextColours(const VideoHardware& hw);

// 0xRRGGBB of a 16-colour number (IRGB) and of a 6-bit EGA colour (rgbRGB).
uint32_t rgbOf16(int colour);
uint32_t rgbOf64(int colour);

}  // namespace pc
