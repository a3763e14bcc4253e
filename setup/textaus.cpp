#include "setup/textaus.h"

#include "setup/dum_const.h"
#include "setup/memory_layout.h"

namespace setup {

namespace {

constexpr uint8_t kVideo = 0x10;
constexpr uint16_t kMonochromeTextSegment = 0xB000;

struct Attributes {
  uint8_t normal, frame, text, select;
};
constexpr Attributes kMonochromeAttributes{0x07, 0x0F, 0x0F, 0x70};
constexpr Attributes kColourAttributes{0x03, 0x0F, 0x0F, 0x78};

// Cursor shapes that switching the cursor on puts back.
constexpr uint8_t kMonoCursorStart = 0x0B, kMonoCursorEnd = 0x0C;
constexpr uint8_t kColourCursorStart = 0x06, kColourCursorEnd = 0x07;

}  // namespace

std::size_t textLength(std::string_view text) {
  std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text.size() : nul;
}

namespace bios = pc::guest::bios;

pc::Regs Textaus::video(uint8_t function) { return prefixCall(function, psp_); }
pc::guest::BiosCaller Textaus::biosCaller() const { return pc::guest::BiosCaller(m_, prefixCall(0, psp_)); }

void Textaus::initScreen() {
  bios::VideoState state = bios::videoState(biosCaller());
  s_.startMode = state.mode;
  s_.outputPage = state.page;
  Attributes a = kColourAttributes;
  if (s_.startMode == kMonochromeTextMode) {
    a = kMonochromeAttributes;
  } else {
    setVideoMode(kColourTextMode);
  }
  s_.normalAttr = a.normal;
  s_.frameAttr = a.frame;
  s_.textAttr = a.text;
  s_.selectAttr = a.select;
  // The second screen starts blank in colour mode; in mode 7 this keeps the
  // screen found at start both on the display and in the save buffer.
  swapScreen(true);
  clearScreen();
  swapScreen(false);
}

void Textaus::setVideoMode(uint8_t mode) {
  bios::setMode(biosCaller(), mode);
}

void Textaus::setCursorShape(uint8_t startLine, uint8_t endLine) {
  bios::setCursorShape(biosCaller(), startLine, endLine);
}

void Textaus::gotoXY(uint8_t column, uint8_t row) {
  bios::setCursor(biosCaller(), s_.outputPage, {column, row});
}

void Textaus::readCursor() {
  bios::CursorPosition at = bios::readCursor(biosCaller(), s_.outputPage);
  s_.lastCursorColumn = at.column;
  s_.lastCursorRow = at.row;
}

void Textaus::writeCharAttr(uint8_t character, uint8_t attribute, uint16_t count) {
  bios::writeCell(biosCaller(), s_.outputPage, {character, attribute}, count);
}

void Textaus::fillAt(uint8_t character, uint8_t column, uint8_t row, uint8_t attribute, uint16_t count) {
  gotoXY(column, row);
  writeCharAttr(character, attribute, count);
}

void Textaus::writeStr(std::string_view text, uint8_t attribute) {
  readCursor();
  std::size_t n = textLength(text);
  for (std::size_t i = 0; i < n; ++i) {
    gotoXY(uint8_t(s_.lastCursorColumn + i), s_.lastCursorRow);
    writeCharAttr(uint8_t(text[i]), attribute, 1);
  }
}

void Textaus::writeAt(std::string_view text, uint8_t column, uint8_t row, uint8_t attribute) {
  gotoXY(column, row);
  writeStr(text, attribute);
}

void Textaus::newLine() {
  for (uint8_t c : {uint8_t(0x0D), uint8_t(0x0A)}) bios::teletype(biosCaller(), s_.outputPage, c);
}

void Textaus::clearScreen() {
  gotoXY(0, 0);
  writeCharAttr(' ', kClearAttr, kScreenCells);
  gotoXY(0, 0);
}

void Textaus::copyTextBuffer(bool toSaveBuffer) {
  for (uint16_t i = 0; i < kScreenBytes; ++i) {
    if (toSaveBuffer) {
      m_.write8(psp_, uint16_t(layout::kSaveBuffer + i), m_.read8(kMonochromeTextSegment, i));
    } else {
      m_.write8(kMonochromeTextSegment, i, m_.read8(psp_, uint16_t(layout::kSaveBuffer + i)));
    }
  }
}

void Textaus::swapScreen(bool second) {
  if (monochrome()) {
    // One page only: the menu screen waits in the save buffer.
    copyTextBuffer(second);
    return;
  }
  setActivePage(second ? 1 : 0);
}

void Textaus::setActivePage(uint8_t page) {
  bios::selectPage(biosCaller(), page);
  s_.outputPage = page;
}

uint8_t Textaus::queryVideoMode() {
  return bios::videoState(biosCaller()).mode;
}

void Textaus::scroll(uint8_t function, uint8_t rows, uint8_t attribute, uint8_t left, uint8_t top,
                     uint8_t right, uint8_t bottom) {
  pc::Regs r = video(function);
  r.setAl(rows);
  r.setBh(attribute);
  r.setCl(left);
  r.setCh(top);
  r.setDl(right);
  r.setDh(bottom);
  m_.intr(kVideo, r);
}

void Textaus::scrollUp(uint8_t rows, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                       uint8_t bottom) {
  scroll(0x06, rows, attribute, left, top, right, bottom);
}

void Textaus::scrollDown(uint8_t rows, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                         uint8_t bottom) {
  scroll(0x07, rows, attribute, left, top, right, bottom);
}

CharAttr Textaus::readCharAttr() {
  bios::Cell cell = bios::readCell(biosCaller(), s_.outputPage);
  return CharAttr{cell.character, cell.attribute};
}

void Textaus::writeChar(uint8_t character, uint16_t count) {
  bios::writeCharacter(biosCaller(), s_.outputPage, character, count);
}

void Textaus::setPalette(uint8_t paletteId, uint8_t value) {
  pc::Regs r = video(0x0B);
  r.setBh(paletteId);
  r.setBl(value);
  m_.intr(kVideo, r);
}

void Textaus::writeStrAttr(std::string_view text, uint8_t attribute) {
  std::size_t n = textLength(text);
  if (n > layout::kVideoTextSize) n = layout::kVideoTextSize;
  for (std::size_t i = 0; i < n; ++i) m_.write8(psp_, uint16_t(layout::kVideoText + i), uint8_t(text[i]));
  readCursor();
  pc::Regs r = video(0x13);
  r.setAl(1);
  r.setBh(s_.outputPage);
  r.setBl(attribute);
  r.cx = uint16_t(n);
  r.setDl(s_.lastCursorColumn);
  r.setDh(s_.lastCursorRow);
  r.bp = layout::kVideoText;
  m_.intr(kVideo, r);
}

void Textaus::clearToEndOfLine() {
  readCursor();
  if (s_.lastCursorColumn >= kScreenColumns) return;
  writeCharAttr(' ', kClearAttr, uint16_t(kScreenColumns - s_.lastCursorColumn));
}

void Textaus::setCursorVisible(bool visible) {
  if (!visible) {
    setCursorShape(kHiddenCursorStart, kHiddenCursorEnd);
  } else if (monochrome()) {
    setCursorShape(kMonoCursorStart, kMonoCursorEnd);
  } else {
    setCursorShape(kColourCursorStart, kColourCursorEnd);
  }
}

}  // namespace setup
