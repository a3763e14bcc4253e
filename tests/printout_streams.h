// Small ESC/P streams that show one thing each about how ink lands on
// paper: the golden pictures of the printout are drawn from them, and the
// printout benchmark renders the largest.
#pragma once

#include <string>
#include <vector>

namespace pc::test {

namespace escp {

inline std::string esc(const std::string& s) { return "\x1b" + s; }

inline std::string colour(int n) { return esc("r") + char(n); }

// ESC * m with `columns` columns of `column` (1 or 3 bytes each).
inline std::string bitImage(int mode, int columns, const std::string& column) {
  std::string s = esc(std::string("*") + char(mode) + char(columns & 0xFF) + char(columns >> 8));
  for (int i = 0; i < columns; ++i) s += column;
  return s;
}

inline std::string feed(int units) { return esc("J") + char(units); }

}  // namespace escp

struct PrintoutStream {
  const char* name;
  int pins;
  int dpi;
  std::string bytes;
  // The region the golden picture keeps, in dots of the pages one below
  // the other.
  int left, top, width, height;
};

// 24-dot columns at 180 per inch in which every dot of a 24-row band has
// ink where `inked(column, row)` says so.
template <typename Inked>
std::string band24(int columns, Inked inked) {
  std::string s = escp::esc(std::string("*\x27") + char(columns & 0xFF) + char(columns >> 8));
  for (int x = 0; x < columns; ++x) {
    for (int b = 0; b < 3; ++b) {
      int bits = 0;
      for (int bit = 0; bit < 8; ++bit) bits |= inked(x, b * 8 + bit) ? 0x80 >> bit : 0;
      s += char(bits);
    }
  }
  return s;
}

// Blocks of each ribbon colour and of each pair and the triple of colours
// struck over each other, solid and dithered, as a colour print makes them.
inline std::string colourOverprint() {
  using namespace escp;
  // Block b of 8: its colours as bits (1 yellow, 2 magenta, 4 cyan, 8 black).
  const int blocks[] = {1, 2, 4, 8, 3, 6, 5, 7};
  const int passColour[] = {4, 1, 2, 0};  // yellow, magenta, cyan, black
  std::string s;
  for (int band = 0; band < 4; ++band) {
    for (int pass = 0; pass < 4; ++pass) {
      s += colour(passColour[pass]);
      s += band24(8 * 40, [&](int x, int y) {
        const int block = blocks[x / 40];
        if (!(block >> pass & 1)) return false;
        // Bands 0 and 1 solid, band 2 every other dot, band 3 a sparse dither.
        if (band == 2) return (x + y) % 2 == 0;
        if (band == 3) return (x * 7 + y * 3 + pass) % 5 == 0;
        return true;
      });
      s += "\r";
    }
    s += feed(24);
  }
  return s;
}

// A colour picture in the manner of the 24-pin colour print: bands of
// 24 dot rows, each struck in the four ribbon colours, its colours
// dithered from a gradient across and down. Eight inches wide; the
// largest stream here, which the printout benchmark renders.
inline std::string colourPicture(int bands) {
  using namespace escp;
  const int passColour[] = {4, 1, 2, 0};
  std::string s;
  for (int band = 0; band < bands; ++band) {
    for (int pass = 0; pass < 4; ++pass) {
      s += colour(passColour[pass]);
      s += band24(1440, [&](int x, int y) {
        const int row = band * 24 + y;
        // Each ink's share grows in its own direction; an ordered 4x4 dither.
        static const int kOrder[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        const int level = pass == 0   ? x * 16 / 1440
                          : pass == 1 ? row * 16 / (bands * 24)
                          : pass == 2 ? (1440 - x) * 16 / 1440
                                      : ((x + row) % 480 < 40 ? 16 : 0);
        return kOrder[(row % 4) * 4 + x % 4] < level;
      });
      s += "\r";
    }
    s += feed(24);
  }
  return s;
}

// Solid areas: 24-dot at 180 per inch, and 8-dot at 60, 80 and 90 per inch
// on a 24-pin head.
inline std::string solidAreas() {
  using namespace escp;
  return bitImage(39, 120, "\xff\xff\xff") + "\r" + feed(30) + bitImage(0, 40, "\xff") + bitImage(4, 54, "\xff") +
         bitImage(6, 60, "\xff") + "\r";
}

// A 9-pin band in interleaved half passes, as the 9-pin colour print makes
// it: 8 rows at 1/72 inch, a feed of 2/216, the other 8 rows, a feed of
// 22/216; solid, then every other dot.
inline std::string nineInterleaved() {
  using namespace escp;
  std::string s;
  for (int band = 0; band < 3; ++band) {
    s += colour(band == 1 ? 2 : 0);
    s += bitImage(4, 120, band == 2 ? "\xaa" : "\xff") + "\r" + feed(2);
    s += bitImage(4, 120, band == 2 ? "\x55" : "\xff") + "\r" + feed(22);
  }
  return s;
}

// Dots across the perforation of two fanfold sheets: the first sheet's
// last rows, a form feed, the second sheet's first rows.
inline std::string pageBreak() {
  using namespace escp;
  std::string s;
  // A 12-inch sheet is 2160 feed units of 1/180 inch.
  for (int i = 0; i < 8; ++i) s += feed(255);
  s += feed(2160 - 8 * 255 - 24);
  s += bitImage(39, 90, "\xff\xff\xff") + "\r\x0c" + bitImage(39, 90, "\xaa\x55\xaa") + "\r";
  return s;
}

// Single dots of a head at 720 per inch, some struck twice: on 24 pins
// 24-dot columns at 180 and 120 per inch and an 8-dot column, whose dots
// are blocks of pins; on 9 pins 8-dot columns at 60 and 120 per inch.
inline std::string singleDots(int pins) {
  using namespace escp;
  if (pins == 9) {
    return feed(15) + bitImage(0, 8, "\x80") + "\r" + bitImage(0, 4, "\x80") + "\r" + feed(30) + bitImage(1, 8, "\xa5") +
           "\r";
  }
  auto spaced = [](int x, int y) { return y == 0 && x % 4 == 0; };
  auto right = [](int x, int y) { return y == 0 && x % 4 == 0 && x >= 8; };
  return feed(12) + band24(16, spaced) + "\r" + band24(16, right) + "\r" + feed(24) +
         bitImage(33, 8, std::string("\xa0\x00\x00", 3)) + bitImage(4, 4, "\x80") + "\r";
}

inline std::vector<PrintoutStream> goldenStreams() {
  // Column 0 of fanfold is 0.7 inch in: 126 dots at 180 dpi.
  return {
      {"colour_overprint", 24, 180, colourOverprint(), 120, 0, 330, 100},
      {"colour_picture", 24, 180, colourPicture(6), 120, 0, 400, 150},
      {"solid_areas", 24, 180, solidAreas(), 120, 0, 260, 60},
      {"nine_interleaved", 9, 180, nineInterleaved(), 120, 0, 140, 60},
      {"page_break", 24, 90, pageBreak(), 0, 1060, 200, 40},
      {"single_dots_720", 24, 720, singleDots(24), 500, 0, 120, 240},
      {"nine_single_dots_720", 9, 720, singleDots(9), 500, 0, 120, 240},
  };
}

}  // namespace pc::test
