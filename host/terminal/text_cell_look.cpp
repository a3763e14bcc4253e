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

FrameCell colourCellLook(live::TextCell cell, bool blinkBit, const pc::TextColours& colours) {
  FrameCell look;
  look.glyph = glyphOf(cell.code);
  int fore = cell.attribute & 0x0F;
  int back = blinkBit ? (cell.attribute >> 4) & 0x07 : cell.attribute >> 4;
  look.fore = colours[size_t(fore)];
  look.back = colours[size_t(back)];
  look.bold = (cell.attribute & kBrightBit) != 0;
  look.blink = blinkBit && (cell.attribute & kBlinkBit) != 0;
  return look;
}

// The display's own colours for the attribute; a cell it shows nothing of
// is a still blank, and only a bright foreground is bold.
FrameCell monoCellLook(live::TextCell cell) {
  const pc::CellColours colours = pc::monoAttribute(cell.attribute);
  FrameCell look;
  look.fore = colours.fore;
  look.back = colours.back;
  if (colours.fore == colours.back) return look;
  look.glyph = glyphOf(cell.code);
  look.bold = colours.fore == pc::monoLevel(2);
  look.blink = (cell.attribute & kBlinkBit) != 0;
  look.underline = colours.underline;
  return look;
}

}  // namespace host::terminal
