// The printer's character tables: which glyph a byte of text prints, by
// the table (ESC t), the international character set (ESC R) and whether
// 80h-9Fh are characters or control codes (ESC 6 / ESC 7).
#pragma once

#include <cstdint>
#include <optional>

namespace host {

// A printed character: the glyph of code page 437 it shows and whether the
// table itself slants it (the italics table).
struct PrintedCharacter {
  uint8_t glyph = 0x20;
  bool italic = false;
};

class CharacterTable {
 public:
  // ESC t n: 0 the italics table (A0h-FEh are 20h-7Eh in italics), 1 and
  // up the IBM PC graphics of code page 437. Returns false for another n.
  bool select(uint8_t n);
  // ESC R n: the national variants of twelve ASCII positions; false for
  // an n the printer does not have.
  bool selectCountry(uint8_t n);
  void setUpperControlsPrintable(bool on) { upperControlsPrint_ = on; }
  // Power-on: the IBM table, USA, 80h-9Fh printable.
  void reset() { *this = CharacterTable{}; }

  // Nothing for a byte that is a control code in the table chosen.
  std::optional<PrintedCharacter> lookUp(uint8_t byte) const;

 private:
  bool italicsTable_ = false;
  uint8_t country_ = 0;
  bool upperControlsPrint_ = true;
};

// The Unicode character of a code page 437 glyph, for the fonts of letter
// quality (01h-1Fh as the ROM font's symbols).
char32_t unicodeOfGlyph(uint8_t glyph);

}  // namespace host
