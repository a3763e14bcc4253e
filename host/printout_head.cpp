#include "host/printout_head.h"

#include <algorithm>
#include <array>

#include "host/printout_ribbon.h"
#include "platform/video/rom_fonts.h"

namespace host {

namespace {

// Characters and dot sizes are measured in 1/180 inch, the 24-pin head's
// dot row: this many head columns and rows.
constexpr int kColumnsPerDot = PrintHead::kColumnsPerInch / 180;  // 4
constexpr int kRowsPerDot = PrintHead::kRowsPerInch / 180;        // 6
constexpr int kDefaultLineSpacing = PrintHead::kRowsPerInch / 6;

// Bit-image dots fill their place in the grid of columns and dot rows, up
// to the size of a pin's dot: so a full area prints solid and a sparse
// pattern leaves paper between its dots and reads as grey.

constexpr int kGlyphRows = 14;
constexpr int kGlyphColumns = 8;
// Emphasized printing strikes every character a second time this far right.
constexpr int kBoldOffset = kColumnsPerDot;

// 24 pins of 1/180 inch give characters 24 dots high and dots of up to
// 1/90 inch; 9 pins of 1/72 inch characters of about 22 and larger dots
// that touch from one dot row to the next.
constexpr std::array<PinProfile, 2> kProfiles{{
    {24, PrintHead::kRowsPerInch / 180, PrintHead::kRowsPerInch / 60, 24, 2},
    {9, PrintHead::kRowsPerInch / 216, PrintHead::kRowsPerInch / 72, 22, 3},
}};

// Character width in head columns by characters per inch, normal and
// condensed (condensed 15 cpi stays 15 cpi).
struct Pitch {
  int cpi;
  int normal;
  int condensed;
};
constexpr std::array<Pitch, 3> kPitches{{{10, 72, 42}, {12, 60, 36}, {15, 48, 48}}};

}  // namespace

const PinProfile* pinProfile(int pins) {
  for (const PinProfile& p : kProfiles) {
    if (p.pins == pins) return &p;
  }
  return nullptr;
}

PrintHead::PrintHead(const PinProfile& profile, Paper& paper)
    : profile_(profile), paper_(paper), pageLength_(paper.sheetRows()) {
  reset();
}

void PrintHead::reset() {
  lineSpacing_ = kDefaultLineSpacing;
  cpi_ = 10;
  condensed_ = bold_ = italic_ = underline_ = doubleWidth_ = false;
  ink_ = ribbon::kBlack;
}

void PrintHead::formFeed() {
  y_ = topOfForm_ + ((y_ - topOfForm_) / pageLength_ + 1) * pageLength_;
  x_ = 0;
}

int PrintHead::cellWidth() const {
  int width = kPitches[0].normal;
  for (const Pitch& p : kPitches) {
    if (p.cpi == cpi_) width = condensed_ ? p.condensed : p.normal;
  }
  return doubleWidth_ ? 2 * width : width;
}

void PrintHead::inkArea(int64_t x0, int64_t x1, int64_t y0, int64_t y1) { paper_.ink(x0, x1, y0, y1, ink_); }

// ESC C: n lines of the line spacing set now, or 0 and n inches; 0 lines
// or inches changes nothing. The line the head is on becomes the top of
// form.
void PrintHead::setPageLength(std::string_view args) {
  if (args.empty()) return;
  int64_t length = args.size() == 2 ? int64_t(uint8_t(args[1])) * kRowsPerInch : int64_t(uint8_t(args[0])) * lineSpacing_;
  if (length <= 0) return;
  topOfForm_ = y_;
  pageLength_ = length;
}

void PrintHead::strikeGlyph(uint8_t code, int cell, int offset) {
  const int glyphRows = profile_.glyphHeight * kRowsPerDot;
  for (int r = 0; r < kGlyphRows; ++r) {
    uint8_t bits = pc::kRomFont8x14[size_t(code) * kGlyphRows + size_t(r)];
    if (bits == 0) continue;
    int64_t top = y_ + r * glyphRows / kGlyphRows;
    int64_t bottom = y_ + (r + 1) * glyphRows / kGlyphRows;
    // The slant of italics: the higher the row, the further right.
    int64_t slant = italic_ ? (y_ + glyphRows - top) / 9 : 0;
    int64_t left = x_ + offset + slant;
    for (int c = 0; c < kGlyphColumns;) {
      if (!(bits & (0x80 >> c))) {
        ++c;
        continue;
      }
      int end = c;
      while (end < kGlyphColumns && (bits & (0x80 >> end))) ++end;
      inkArea(left + c * cell / kGlyphColumns, left + end * cell / kGlyphColumns, top, bottom);
      c = end;
    }
  }
}

void PrintHead::printCharacter(uint8_t code) {
  const int cell = cellWidth();
  if (x_ < paper_.columnsAcross()) {
    strikeGlyph(code, cell, 0);
    if (bold_) strikeGlyph(code, cell, kBoldOffset);
    if (underline_) {
      int64_t line = y_ + (profile_.glyphHeight + 1) * kRowsPerDot;
      inkArea(x_, x_ + cell, line, line + kRowsPerDot);
    }
  }
  x_ += cell;
}

void PrintHead::printColumns(std::string_view data, int bytesPerColumn, int columnWidth) {
  const int rowPitch = bytesPerColumn == 3 ? kRowsPerInch / 180 : profile_.eightDotPitch;
  const int dotWidth = std::min(columnWidth, profile_.dotSize * kColumnsPerDot);
  const int dotHeight = std::min(rowPitch, profile_.dotSize * kRowsPerDot);
  const size_t columns = data.size() / size_t(bytesPerColumn);
  for (size_t k = 0; k < columns; ++k) {
    int64_t x = x_ + int64_t(k) * columnWidth;
    if (x >= paper_.columnsAcross()) break;
    for (int b = 0; b < bytesPerColumn; ++b) {
      uint8_t bits = uint8_t(data[k * size_t(bytesPerColumn) + size_t(b)]);
      for (int bit = 0; bits != 0 && bit < 8; ++bit) {
        if (!(bits & (0x80 >> bit))) continue;
        bits = uint8_t(bits & ~(0x80 >> bit));
        int64_t y = y_ + int64_t(b * 8 + bit) * rowPitch;
        inkArea(x, x + dotWidth, y, y + dotHeight);
      }
    }
  }
  x_ += int64_t(columns) * columnWidth;
}

}  // namespace host
