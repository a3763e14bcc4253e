#include "host/terminal/terminal_colours.h"

#include <array>
#include <limits>

namespace host::terminal {

namespace {

constexpr std::array<int, 6> kCubeLevels{0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;

int red(uint32_t rgb) { return int((rgb >> 16) & 0xFF); }
int green(uint32_t rgb) { return int((rgb >> 8) & 0xFF); }
int blue(uint32_t rgb) { return int(rgb & 0xFF); }

// Squared distance, weighted as the eye is (green most, blue least), so
// the PC's brown and dark grey keep their look.
long distance(uint32_t a, uint32_t b) {
  long dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

template <typename Colours>
int nearestIndex(uint32_t rgb, int first, int last, Colours colourOf) {
  int best = first;
  long bestDistance = std::numeric_limits<long>::max();
  for (int i = first; i <= last; ++i) {
    long d = distance(rgb, colourOf(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The ANSI colours in their order (black, red, green, yellow, blue,
// magenta, cyan, white) as the PC's dark ones.
constexpr std::array<uint32_t, 8> kAnsi{0x000000, 0xAA0000, 0x00AA00, 0xAAAA00,
                                        0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA};

}  // namespace

ColourDepth colourDepthOf(std::optional<std::string_view> colorterm, int terminalColours) {
  if (colorterm && (*colorterm == "truecolor" || *colorterm == "24bit")) return ColourDepth::Direct;
  return terminalColours >= 256 ? ColourDepth::Indexed : ColourDepth::Basic;
}

uint32_t rgbOf256(int index) {
  if (index >= kGreyStart) {
    auto level = uint32_t(8 + 10 * (index - kGreyStart));
    return level << 16 | level << 8 | level;
  }
  int cube = index - kCubeStart;
  auto level = [](int step) { return uint32_t(kCubeLevels[size_t(step)]); };
  return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

int nearestOf256(uint32_t rgb) { return nearestIndex(rgb, kCubeStart, 255, rgbOf256); }

int nearestOf8(uint32_t rgb) {
  // Bright colours fall on their dark twins: bold brightens them.
  uint32_t dark = ((rgb >> 1) & 0x7F7F7F) + ((rgb >> 2) & 0x3F3F3F);
  return nearestIndex(dark, 0, 7, [](int i) { return kAnsi[size_t(i)]; });
}

int terminalColour(uint32_t rgb, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Direct:
      return int(rgb & 0xFFFFFF);
    case ColourDepth::Indexed:
      return nearestOf256(rgb);
    case ColourDepth::Basic:
      return nearestOf8(rgb);
  }
  return 0;
}

}  // namespace host::terminal
