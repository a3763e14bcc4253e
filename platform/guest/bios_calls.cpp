#include "platform/guest/bios_calls.h"

namespace pc::guest {

namespace {
constexpr uint8_t kVideoService = 0x10;
constexpr uint8_t kKeyboardService = 0x16;
}  // namespace

void BiosCaller::call(uint8_t interrupt, Regs& r) const {
  r.ds = carried_.ds;
  r.es = carried_.es;
  r.ss = carried_.ss;
  r.sp = carried_.sp;
  if (interrupt == kKeyboardService && !keyboardRoutine_.isNull()) {
    m_.callInterruptRoutine(keyboardRoutine_, r);
  } else {
    m_.intr(interrupt, r);
  }
}

namespace bios {

namespace {
Regs function(uint8_t ah) {
  Regs r;
  r.setAh(ah);
  return r;
}
}  // namespace

void setMode(const BiosCaller& c, uint8_t mode) {
  Regs r = function(0x00);
  r.setAl(mode);
  c.call(kVideoService, r);
}

void setCursorShape(const BiosCaller& c, uint8_t startLine, uint8_t endLine) {
  Regs r = function(0x01);
  r.setCh(startLine);
  r.setCl(endLine);
  c.call(kVideoService, r);
}

void setCursor(const BiosCaller& c, uint8_t page, CursorPosition at) {
  Regs r = function(0x02);
  r.setBh(page);
  r.setDh(at.row);
  r.setDl(at.column);
  c.call(kVideoService, r);
}

CursorPosition readCursor(const BiosCaller& c, uint8_t page) {
  Regs r = function(0x03);
  r.setBh(page);
  c.call(kVideoService, r);
  return CursorPosition{r.dl(), r.dh()};
}

void selectPage(const BiosCaller& c, uint8_t page) {
  Regs r = function(0x05);
  r.setAl(page);
  c.call(kVideoService, r);
}

Cell readCell(const BiosCaller& c, uint8_t page) {
  Regs r = function(0x08);
  r.setBh(page);
  c.call(kVideoService, r);
  return Cell{r.al(), r.ah()};
}

void writeCell(const BiosCaller& c, uint8_t page, Cell cell, uint16_t count) {
  Regs r = function(0x09);
  r.setAl(cell.character);
  r.setBh(page);
  r.setBl(cell.attribute);
  r.cx = count;
  c.call(kVideoService, r);
}

void writeCharacter(const BiosCaller& c, uint8_t page, uint8_t character, uint16_t count) {
  Regs r = function(0x0A);
  r.setAl(character);
  r.setBh(page);
  r.cx = count;
  c.call(kVideoService, r);
}

void writePixel(const BiosCaller& c, uint8_t page, uint16_t x, uint16_t y, uint8_t value) {
  Regs r = function(0x0C);
  r.setAl(value);
  r.setBh(page);
  r.cx = x;
  r.dx = y;
  c.call(kVideoService, r);
}

uint8_t readPixel(const BiosCaller& c, uint8_t page, uint16_t x, uint16_t y) {
  Regs r = function(0x0D);
  r.setBh(page);
  r.cx = x;
  r.dx = y;
  c.call(kVideoService, r);
  return r.al();
}

void teletype(const BiosCaller& c, uint8_t page, uint8_t character) {
  Regs r = function(0x0E);
  r.setAl(character);
  r.setBh(page);
  r.setBl(0);
  c.call(kVideoService, r);
}

VideoState videoState(const BiosCaller& c) {
  Regs r = function(0x0F);
  c.call(kVideoService, r);
  return VideoState{r.al(), r.ah(), r.bh()};
}

Key readKey(const BiosCaller& c) {
  Regs r = function(0x00);
  c.call(kKeyboardService, r);
  return Key{r.al(), r.ah()};
}

bool keyWaiting(const BiosCaller& c) {
  Regs r = function(0x01);
  c.call(kKeyboardService, r);
  return !r.zero();
}

uint8_t shiftState(const BiosCaller& c) {
  Regs r = function(0x02);
  c.call(kKeyboardService, r);
  return r.al();
}

}  // namespace bios

}  // namespace pc::guest
