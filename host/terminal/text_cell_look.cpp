#include "host/terminal/text_cell_look.h"

#include "platform/video/cp437.h"
#include "platform/video/display_image.h"

namespace host::terminal {

namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBrightBit = 0x08;

// FFh is a blank in the ROM font: a terminal's own blank is what it draws
// best (00h and 20h are that blank already).
const char* glyphOf(uint8_t code) { return code == 0xFF ? " " : pc::cp437ToUtf8(code); }

}  // namespace

FrameCell colourCellLook(live::TextCell cell, bool blinkBit) {
  FrameCell look;
  look.glyph = glyphOf(cell.code);
  int fore = cell.attribute & 0x0F;
  int back = blinkBit ? (cell.attribute >> 4) & 0x07 : cell.attribute >> 4;
  look.fore = pc::rgbOf16(fore);
  look.back = pc::rgbOf16(back);
  look.bold = (cell.attribute & kBrightBit) != 0;
  look.blink = blinkBit && (cell.attribute & kBlinkBit) != 0;
  return look;
}

// The MDA's rules: 70h (and F0h, F8h...) reverse video, 00h, 08h, 80h,
// 88h nothing shown, the low three bits 001 underlined.
FrameCell monoCellLook(live::TextCell cell) {
  const uint32_t off = pc::monoLevel(0), normal = pc::monoLevel(1), bright = pc::monoLevel(2);
  FrameCell look;
  look.glyph = glyphOf(cell.code);
  uint8_t attr = cell.attribute;
  look.blink = (attr & kBlinkBit) != 0;
  if ((attr & 0x77) == 0x70) {
    look.fore = off;
    look.back = normal;
  } else if ((attr & 0x77) == 0x00) {
    look = FrameCell{" ", off, off, false, false, false};
  } else {
    look.bold = (attr & kBrightBit) != 0;
    look.fore = look.bold ? bright : normal;
    look.back = off;
    look.underline = (attr & 0x07) == 0x01;
  }
  return look;
}

}  // namespace host::terminal
