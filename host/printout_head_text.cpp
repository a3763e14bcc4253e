// The print head's text: how a byte of text becomes ink, in the draft dots
// of the pins or the letter-quality glyphs of a typeface.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "host/printout_head.h"
#include "host/printout_lq_font.h"
#include "host/printout_typeface.h"

namespace host {

namespace {

// Character width in head columns by characters per inch, normal and
// condensed (condensed 15 cpi stays 15 cpi): 10, 12, 15, 17.1 and 20 cpi.
struct Pitch {
  int cpi;
  int normal;
  int condensed;
};
constexpr std::array<Pitch, 3> kPitches{{{10, 72, 42}, {12, 60, 36}, {15, 48, 48}}};

// Emphasised printing strikes every character a second time 1/180 inch to
// the right; double strike a second time 1/216 inch lower.
constexpr int kBoldOffset = PrintHead::kColumnsPerInch / 180;
constexpr int kDoubleStrikeDrop = PrintHead::kRowsPerInch / 216;
// The underline runs a pin's row below the tallest character.
constexpr int kRowsPerPaperDot = PrintHead::kRowsPerInch / 180;

// Draft characters stand on the line under their seventh dot row of 1/72
// inch; italics lean a fifth of the height over it to the right.
constexpr int kDraftBaseline = 7 * PrintHead::kRowsPerInch / 72;
constexpr int kDraftSlant = 5;
// The columns of draft characters at 10 cpi: 1/120 inch.
constexpr int kDraftGrid = PrintHead::kColumnsPerInch / 120;
// Letter-quality characters stand on the line 19/180 inch below the top
// pin, which leaves their descenders inside the 24 pins.
constexpr int kLetterBaseline = 19 * PrintHead::kRowsPerInch / 180;
// At a fixed pitch a glyph wider than this share of its cell is narrowed
// to it, as the printer's own fixed-pitch letter faces are.
constexpr double kCellFill = 0.92;
// In units of ESC SP: 1/180 inch in letter quality, 1/120 in draft.
constexpr int kLetterSpaceUnit = PrintHead::kColumnsPerInch / 180;
constexpr int kDraftSpaceUnit = kDraftGrid;

// The frames and blocks of code page 437 fill the cell so that they join
// from one character to the next and one line to the next: in every
// quality they are the ROM's cells in dots.
constexpr bool isFrameOrBlock(uint8_t glyph) { return glyph >= 0xB0 && glyph <= 0xDF; }

}  // namespace

PrintHead::~PrintHead() = default;

void PrintHead::resetText() {
  cpi_ = 10;
  condensed_ = bold_ = italic_ = underline_ = doubleWidth_ = false;
  lineDoubleWidth_ = doubleStrike_ = proportional_ = letterQuality_ = false;
  typeface_ = 0;
  characterSpace_ = 0;
  table_.reset();
}

void PrintHead::setTypeface(uint8_t number) {
  if (typefaceOf(number)) typeface_ = number;
}

int PrintHead::cellWidth() const {
  int width = kPitches[0].normal;
  for (const Pitch& p : kPitches) {
    if (p.cpi == cpi_) width = condensed_ ? p.condensed : p.normal;
  }
  return isDoubleWidth() ? 2 * width : width;
}

LetterQualityFonts& PrintHead::fonts() {
  if (!fonts_) fonts_ = std::make_unique<LetterQualityFonts>(paper_.dpi());
  return *fonts_;
}

void PrintHead::printCharacter(uint8_t code) {
  const std::optional<PrintedCharacter> printed = table_.lookUp(code);
  if (!printed) return;
  const bool italic = italic_ || printed->italic;
  const int64_t from = x_;
  int64_t advance = 0;
  if (letterQuality_ && !isFrameOrBlock(printed->glyph)) advance = printLetter(printed->glyph, italic);
  if (advance == 0) advance = printDraft(printed->glyph, italic);
  if (underline_ && from < paper_.columnsAcross()) strikeUnderline(from, from + advance);
  x_ = from + advance + int64_t(characterSpace_) * (letterQuality_ ? kLetterSpaceUnit : kDraftSpaceUnit);
}

int64_t PrintHead::printDraft(uint8_t glyph, bool italic) {
  const DotGlyph dots = draftGlyph(glyph, profile_.pins);
  const int cell = cellWidth();
  // Proportional draft: the character's own columns and a pair of places
  // after them, so it is struck that much further left; a blank takes half
  // a cell.
  const int width = dots.used == 0 ? dots.places / 2 : dots.used - dots.first + 2;
  const int64_t advance = proportional_ ? int64_t(width) * cell / dots.places : cell;
  if (x_ >= paper_.columnsAcross()) return advance;
  const int64_t x = x_ - (proportional_ ? int64_t(dots.first) * cell / dots.places : 0);
  for (int strike = 0; strike < (doubleStrike_ ? 2 : 1); ++strike) {
    const int64_t y = y_ + strike * kDoubleStrikeDrop;
    strikeDraft(dots, x, y, cell, italic);
    if (bold_) strikeDraft(dots, x + kBoldOffset, y, cell, italic);
  }
  return advance;
}

void PrintHead::strikeDraft(const DotGlyph& glyph, int64_t x, int64_t y, int cell, bool italic) {
  for (int place = 0; place < glyph.places; ++place) {
    const uint32_t pins = glyph.columns[size_t(place)];
    if (pins == 0) continue;
    const int64_t column = x + int64_t(place) * cell / glyph.places;
    const int64_t next = x + int64_t(place + 1) * cell / glyph.places;
    for (int pin = 0; pin < profile_.pins; ++pin) {
      if (!(pins & (1u << pin))) continue;
      const int row = pin * profile_.pinPitch;
      const int64_t slant = italic ? (kDraftBaseline - row) / kDraftSlant : 0;
      // A place wider than the draft's grid (double width) is struck
      // across, as the printer repeats each column.
      for (int64_t c = column; c < std::max(next, column + 1); c += kDraftGrid) strikePin(c + slant, y + row);
    }
  }
}

int64_t PrintHead::printLetter(uint8_t glyph, bool italic) {
  const Typeface* face = typefaceOf(typeface_);
  const char32_t ch = unicodeOfGlyph(glyph);
  const LetterGlyph* natural = face ? fonts().glyph(*face, italic, ch, 1.0) : nullptr;
  if (!natural) return 0;
  const double cell = double(cellWidth()) / kColumnsPerInch;
  double widthScale = isDoubleWidth() ? 2 : 1;
  if (!proportional_ && natural->advance * widthScale > kCellFill * cell) widthScale = kCellFill * cell / natural->advance;
  const LetterGlyph* drawn = fonts().glyph(*face, italic, ch, widthScale);
  if (!drawn) return 0;
  const int64_t advance =
      proportional_ ? std::max<int64_t>(1, std::lround(drawn->advance * kColumnsPerInch)) : cellWidth();
  if (x_ >= paper_.columnsAcross()) return advance;
  // At a fixed pitch the glyph stands in the middle of its cell.
  const double pen = proportional_ ? 0 : (cell - drawn->advance) / 2;
  const double dotsToColumns = double(kColumnsPerInch) / paper_.dpi();
  const double dotsToRows = double(kRowsPerInch) / paper_.dpi();
  const int64_t left = x_ + std::lround(pen * kColumnsPerInch + drawn->left * dotsToColumns);
  int64_t top = y_ + kLetterBaseline - std::lround(drawn->top * dotsToRows);
  // A tall letter on the sheet's first line: the part above the edge is
  // lost, the rest prints.
  const Coverage* mask = &drawn->mask;
  Coverage below;
  if (top < 0) {
    const int cut = std::min(mask->height, int(std::ceil(double(-top) / dotsToRows)));
    below = {mask->width, mask->height - cut,
             std::vector<uint8_t>(mask->values.begin() + std::ptrdiff_t(cut) * mask->width, mask->values.end())};
    mask = &below;
    top += std::lround(cut * dotsToRows);
  }
  for (int strike = 0; strike < (doubleStrike_ ? 2 : 1); ++strike) {
    paper_.inkThrough(left, top + strike * kDoubleStrikeDrop, *mask, ink_);
    if (bold_) paper_.inkThrough(left + kBoldOffset, top + strike * kDoubleStrikeDrop, *mask, ink_);
  }
  return advance;
}

void PrintHead::strikeUnderline(int64_t from, int64_t to) {
  const int64_t row = y_ + (profile_.glyphHeight + 1) * kRowsPerPaperDot;
  const int step = profile_.pinPitch * kColumnsPerInch / kRowsPerInch;
  for (int64_t x = from; x < to; x += step) strikePin(x, row);
}

}  // namespace host
