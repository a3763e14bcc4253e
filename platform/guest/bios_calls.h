// A program's side of the video BIOS (interrupt 10h) and the keyboard
// BIOS (interrupt 16h): each call's registers set up in one place.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/regs.h"

namespace pc::guest {

// Where a program's BIOS calls come from: the segment and stack registers
// every call carries in (the program's data segment, its own stack), and
// optionally a keyboard service routine that keyboard calls go to
// directly instead of through interrupt 16h.
class BiosCaller {
 public:
  BiosCaller(Machine& m, const Regs& carried, FarPtr keyboardRoutine = {})
      : m_(m), carried_(carried), keyboardRoutine_(keyboardRoutine) {}

  Machine& machine() const { return m_; }
  void call(uint8_t interrupt, Regs& r) const;

 private:
  Machine& m_;
  Regs carried_;
  FarPtr keyboardRoutine_;
};

namespace bios {

struct Cell {
  uint8_t character = 0;
  uint8_t attribute = 0;
};
struct CursorPosition {
  uint8_t column = 0;
  uint8_t row = 0;
};
// Video function 0Fh.
struct VideoState {
  uint8_t mode = 0;  // as the BIOS reports it, bit 7 included
  uint8_t columns = 0;
  uint8_t page = 0;
  // The mode without bit 7 (a mode set that kept the screen's memory).
  uint8_t modeNumber() const { return uint8_t(mode & 0x7F); }
};
// Keyboard function 00h: AL = character (0 for a key without one), AH = scan code.
struct Key {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};

// ---- interrupt 10h -------------------------------------------------------------
void setMode(const BiosCaller& c, uint8_t mode);                                       // 00h
void setCursorShape(const BiosCaller& c, uint8_t startLine, uint8_t endLine);          // 01h
void setCursor(const BiosCaller& c, uint8_t page, CursorPosition at);                  // 02h
CursorPosition readCursor(const BiosCaller& c, uint8_t page);                          // 03h
void selectPage(const BiosCaller& c, uint8_t page);                                    // 05h
Cell readCell(const BiosCaller& c, uint8_t page);                                      // 08h, at the cursor
void writeCell(const BiosCaller& c, uint8_t page, Cell cell, uint16_t count);          // 09h, at the cursor
void writeCharacter(const BiosCaller& c, uint8_t page, uint8_t character, uint16_t count);  // 0Ah
void writePixel(const BiosCaller& c, uint8_t page, uint16_t x, uint16_t y, uint8_t value);  // 0Ch
uint8_t readPixel(const BiosCaller& c, uint8_t page, uint16_t x, uint16_t y);          // 0Dh
void teletype(const BiosCaller& c, uint8_t page, uint8_t character);                   // 0Eh, BL = 0
VideoState videoState(const BiosCaller& c);                                            // 0Fh

// ---- interrupt 16h -------------------------------------------------------------
Key readKey(const BiosCaller& c);        // 00h: waits for a key
bool keyWaiting(const BiosCaller& c);    // 01h: zero flag clear when a key waits
uint8_t shiftState(const BiosCaller& c);  // 02h

}  // namespace bios

}  // namespace pc::guest
