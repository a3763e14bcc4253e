// Ink on the paper of a printout: how much of each of the ribbon's four
// inks a dot of paper holds, and the colour the paper shows for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// The bands of a four-colour ribbon, in the order a dot's densities keep
// them: byte 3 (highest) yellow .. byte 0 black.
enum class InkBand { Yellow, Magenta, Cyan, Black };

// What one strike lays on a dot it covers whole: a density per band, in
// kInkLayer units for one layer of that band's ink.
struct Ink {
  uint8_t yellow = 0;
  uint8_t magenta = 0;
  uint8_t cyan = 0;
  uint8_t black = 0;
};

// The density one strike of a band lays. A dot holds up to four layers of
// a band (255); more ink adds nothing.
constexpr int kInkLayer = 64;

// The densities of one dot packed in a word: yellow << 24 | magenta << 16 |
// cyan << 8 | black. 0 is bare paper.
using InkDensities = uint32_t;

// The densities `ink` lays on a dot it covers `coverage` of (255: whole).
inline InkDensities inkAmount(Ink ink, unsigned coverage) {
  auto scaled = [coverage](uint8_t amount) { return InkDensities((amount * coverage + 127) / 255); };
  return scaled(ink.yellow) << 24 | scaled(ink.magenta) << 16 | scaled(ink.cyan) << 8 | scaled(ink.black);
}

// a + b band by band, each saturating at 255: a dot holds up to four
// layers of a band, and more ink adds nothing.
inline InkDensities saturatingAdd(InkDensities a, InkDensities b) {
  constexpr InkDensities kHigh = 0x80808080u;
  const InkDensities low = (a & ~kHigh) + (b & ~kHigh);
  const InkDensities sum = low ^ ((a ^ b) & kHigh);
  const InkDensities carried = ((a & b) | ((a | b) & ~sum)) & kHigh;
  return sum | ((carried >> 7) * 0xFF);
}

// Adds `ink` to a dot, scaled by `coverage`.
inline InkDensities addInk(InkDensities dot, Ink ink, unsigned coverage) {
  return saturatingAdd(dot, inkAmount(ink, coverage));
}

// inkAmount of one ink at every coverage, made again only when the ink
// changes: a strike adds a table entry to each dot it covers.
class InkAmounts {
 public:
  const std::array<InkDensities, 256>& of(Ink ink) {
    if (!made_ || ink.yellow != ink_.yellow || ink.magenta != ink_.magenta || ink.cyan != ink_.cyan ||
        ink.black != ink_.black) {
      for (unsigned c = 0; c < 256; ++c) amounts_[c] = inkAmount(ink, c);
      ink_ = ink;
      made_ = true;
    }
    return amounts_;
  }

 private:
  bool made_ = false;
  Ink ink_;
  std::array<InkDensities, 256> amounts_{};
};

// A coverage mask in paper dots, row by row: 0 no ink, 255 a whole layer.
// The text path draws letter-quality glyphs through such masks.
struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;
  uint8_t at(int x, int y) const { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The light a dot's inks let through, as 0xRRGGBB on white paper. The
// inks are filters: each layer of a band passes the same share of each
// primary, so layers multiply (yellow over magenta is red, a second layer
// of black is darker than the first).
uint32_t inkColour(InkDensities dot);

// Turns a sheet of densities into its colours, dot by dot, in place.
void inkToColours(std::vector<uint32_t>& dots);

}  // namespace host
