// Screen output of INSTALL over the video BIOS: an 80 x 25 text screen,
// four attributes chosen from the start mode, and a second screen for
// messages and the output of the programs INSTALL runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/guest/bios_calls.h"
#include "platform/machine.h"

namespace setup {

struct SetupScreen {
  uint8_t normalAttr = 0x03;  // outer frame, prompt of the command-line row
  uint8_t frameAttr = 0x0F;   // frames of menu boxes
  uint8_t textAttr = 0x0F;    // items, messages, title, command line
  uint8_t selectAttr = 0x78;  // highlighted item
  uint8_t outputPage = 0;     // page every output goes to
  uint8_t startMode = 0;      // video mode found at start
  uint8_t lastCursorColumn = 0;
  uint8_t lastCursorRow = 0;
  // The 4000-byte save buffer of the second screen in mode 7 lives in
  // INSTALL's memory block (layout::kSaveBuffer).
};

struct CharAttr {
  uint8_t character = 0;
  uint8_t attribute = 0;
};

class Textaus {
 public:
  Textaus(pc::Machine& machine, uint16_t prefixSegment) : m_(machine), psp_(prefixSegment) {}

  SetupScreen& screen() { return s_; }
  const SetupScreen& screen() const { return s_; }
  bool monochrome() const { return s_.startMode == 7; }

  // ---- what the setup program uses -------------------------------------
  void initScreen();
  void setVideoMode(uint8_t mode);
  void setCursorShape(uint8_t startLine, uint8_t endLine);
  void gotoXY(uint8_t column, uint8_t row);
  void readCursor();
  void writeCharAttr(uint8_t character, uint8_t attribute, uint16_t count);
  void fillAt(uint8_t character, uint8_t column, uint8_t row, uint8_t attribute, uint16_t count);
  // Leaves the cursor on the last character written, not behind it.
  void writeStr(std::string_view text, uint8_t attribute);
  void writeAt(std::string_view text, uint8_t column, uint8_t row, uint8_t attribute);
  void newLine();
  void clearScreen();
  void swapScreen(bool second);

  // ---- the rest of the module --------------------------------------------
  void setActivePage(uint8_t page);
  uint8_t queryVideoMode();
  void scrollUp(uint8_t rows, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
  void scrollDown(uint8_t rows, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
  CharAttr readCharAttr();
  void writeChar(uint8_t character, uint16_t count);
  void setPalette(uint8_t paletteId, uint8_t value);
  // Video function 13h, mode 1: one attribute, the cursor moves behind.
  void writeStrAttr(std::string_view text, uint8_t attribute);
  void clearToEndOfLine();
  void setCursorVisible(bool visible);

 private:
  pc::Regs video(uint8_t function);
  pc::guest::BiosCaller biosCaller() const;
  void scroll(uint8_t function, uint8_t rows, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
              uint8_t bottom);
  void copyTextBuffer(bool toSaveBuffer);

  pc::Machine& m_;
  uint16_t psp_;
  SetupScreen s_;
};

// Length of a string as the module counts it: the characters before the
// first NUL.
std::size_t textLength(std::string_view text);

}  // namespace setup
