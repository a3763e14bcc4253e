#include "host/printout_ink.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The share of red, green and blue light one layer of a band lets through
// (of 256), as a fresh ribbon prints on white paper.
constexpr std::array<std::array<int, 3>, 4> kOneLayer{{
    {250, 236, 40},   // yellow
    {236, 52, 150},   // magenta
    {40, 166, 236},   // cyan
    {64, 64, 64},     // black
}};

// light[band][primary][density]: the share passed through that density of
// the band's ink, t^(density / kInkLayer) for the share t of one layer.
struct LightTables {
  std::array<std::array<std::array<float, 256>, 3>, 4> light{};
  LightTables() {
    for (size_t band = 0; band < 4; ++band) {
      for (size_t primary = 0; primary < 3; ++primary) {
        const double share = kOneLayer[band][primary] / 256.0;
        for (size_t d = 0; d < 256; ++d) {
          light[band][primary][d] = float(std::pow(share, double(d) / kInkLayer));
        }
      }
    }
  }
};

const LightTables& tables() {
  static const LightTables kTables;
  return kTables;
}

}  // namespace

uint32_t inkColour(InkDensities dot) {
  if (dot == 0) return 0xFFFFFF;
  const LightTables& t = tables();
  const size_t y = dot >> 24, m = dot >> 16 & 0xFF, c = dot >> 8 & 0xFF, k = dot & 0xFF;
  uint32_t rgb = 0;
  for (size_t primary = 0; primary < 3; ++primary) {
    const float passed = t.light[0][primary][y] * t.light[1][primary][m] * t.light[2][primary][c] *
                         t.light[3][primary][k];
    rgb = rgb << 8 | uint32_t(passed * 255.0f + 0.5f);
  }
  return rgb;
}

void inkToColours(std::vector<uint32_t>& dots) {
  // Paper is mostly bare, and inked areas are mostly runs of one density.
  // Bare paper is looked at eight dots at a time, a test the compiler
  // turns into a few vector instructions.
  constexpr size_t kBlock = 8;
  InkDensities last = 0;
  uint32_t lastColour = 0xFFFFFF;
  for (size_t block = 0; block < dots.size(); block += kBlock) {
    const size_t end = std::min(block + kBlock, dots.size());
    uint32_t inked = 0;
    for (size_t i = block; i < end; ++i) inked |= dots[i];
    if (inked == 0) {
      for (size_t i = block; i < end; ++i) dots[i] = 0xFFFFFF;
      continue;
    }
    for (size_t i = block; i < end; ++i) {
      uint32_t& dot = dots[i];
      if (dot == 0) {
        dot = 0xFFFFFF;
        continue;
      }
      if (dot != last) {
        last = dot;
        lastColour = inkColour(dot);
      }
      dot = lastColour;
    }
  }
}

}  // namespace host
