// The printer's head, carriage and paper feed: where the next character or
// bit-image column lands, in which pitch, style and ink, and what it puts on
// the paper.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/printout_character_table.h"
#include "host/printout_draft_font.h"
#include "host/printout_lq_font.h"
#include "host/printout_paper.h"

namespace host {

// What differs between a 24-pin and a 9-pin printer.
struct PinProfile {
  int pins;
  int feedUnit;        // one step of the programmable feed, in head rows (1/1080 inch)
  int eightDotPitch;   // row distance of 8-dot bit images, in head rows
  int glyphHeight;     // height of a printed character, in paper dots
  int pinPitch;        // from one pin to the next, in head rows
  int dotMicrons;      // across a pin's dot, where its ink is half a layer
};

// Nullptr for a head the renderer does not know.
const PinProfile* pinProfile(int pins);

class PrintHead {
 public:
  // Positions: columns of 1/720 inch, rows of 1/1080 inch, so that every
  // pitch, density and feed unit is a whole number of them.
  static constexpr int kColumnsPerInch = Paper::kColumnsPerInch;
  static constexpr int kRowsPerInch = Paper::kRowsPerInch;

  PrintHead(const PinProfile& profile, Paper& paper);
  ~PrintHead();
  PrintHead(const PrintHead&) = delete;
  PrintHead& operator=(const PrintHead&) = delete;

  // ESC @: print settings back to their power-on values; the head stays.
  void reset();

  void carriageReturn() { x_ = 0; }
  void lineFeed() { y_ += lineSpacing_; }
  // To the next top of form: the page length on from the last one, which
  // is the sheet's length until ESC C sets another.
  void formFeed();
  void setPageLength(std::string_view escCArgs);
  void feed(int units) { y_ += int64_t(units) * profile_.feedUnit; }
  void setLineSpacing(int rows) { lineSpacing_ = rows; }

  void setPitch(int cpi) { cpi_ = cpi; }
  void setCondensed(bool on) { condensed_ = on; }
  void setBold(bool on) { bold_ = on; }
  void setItalic(bool on) { italic_ = on; }
  void setUnderline(bool on) { underline_ = on; }
  void setDoubleWidth(bool on) { doubleWidth_ = on; }
  // SO: double width up to the next line feed or DC4.
  void setDoubleWidthForLine(bool on) { lineDoubleWidth_ = on; }
  void setDoubleStrike(bool on) { doubleStrike_ = on; }
  void setProportional(bool on) { proportional_ = on; }
  void setLetterQuality(bool on) { letterQuality_ = on; }
  // ESC k: a typeface the printer does not have keeps the one it has.
  void setTypeface(uint8_t number);
  // ESC SP: head columns added after every character.
  void setCharacterSpace(int columns) { characterSpace_ = columns; }
  CharacterTable& characterTable() { return table_; }
  void setInk(Ink ink) { ink_ = ink; }

  // The dot of one pin whose place is head column x, row y: the top left
  // corner of the pin's pitch, the centre of its dot half a pitch on.
  void strikePin(int64_t x, int64_t y);

  // One byte of text through the character table, in draft or letter
  // quality, advancing the head; a byte that is a control code in the
  // table prints nothing and stays put.
  void printCharacter(uint8_t code);
  // Bit-image columns `columnWidth` head columns apart, 1 byte (8 dots) or
  // 3 bytes (24 dots) each, top dot in bit 7 of the first byte; a part
  // column at the end is dropped. The head advances, the paper not.
  void printColumns(std::string_view data, int bytesPerColumn, int columnWidth);

  const PinProfile& profile() const { return profile_; }

 private:
  // The text path (printout_head_text.cpp).
  void resetText();
  int cellWidth() const;  // in head columns, at the fixed pitch
  bool isDoubleWidth() const { return doubleWidth_ || lineDoubleWidth_; }
  // The head columns the character took; 0 when no font of the typeface
  // has it.
  int64_t printLetter(uint8_t glyph, bool italic);
  int64_t printDraft(uint8_t glyph, bool italic);
  void strikeDraft(const DotGlyph& glyph, int64_t x, int64_t y, int cell, bool italic);
  void strikeUnderline(int64_t from, int64_t to);
  LetterQualityFonts& fonts();
  // Ink over the head rectangle [x0, x1) x [y0, y1), at least one paper dot.
  void inkArea(int64_t x0, int64_t x1, int64_t y0, int64_t y1);

  const PinProfile& profile_;
  Paper& paper_;
  DotStamps dot_;  // the dot of one pin at the paper's resolution
  int64_t x_ = 0;
  int64_t y_ = 0;
  int lineSpacing_ = 0;
  int64_t pageLength_;
  int64_t topOfForm_ = 0;
  int cpi_ = 10;
  bool condensed_ = false;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool doubleWidth_ = false;
  bool lineDoubleWidth_ = false;
  bool doubleStrike_ = false;
  bool proportional_ = false;
  bool letterQuality_ = false;
  uint8_t typeface_ = 0;
  int characterSpace_ = 0;
  CharacterTable table_;
  std::unique_ptr<LetterQualityFonts> fonts_;  // opened at the first letter-quality character
  Ink ink_{};
};

}  // namespace host
