// The sample pictures, drawn with whole numbers only so that every machine
// draws the same dots: a bar chart for CGA's mode 4 and a landscape for
// EGA's mode 10h.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "host/sample_files.h"

namespace host {

namespace {

// Mode 4 as the BIOS sets it: palette 1, bright.
constexpr uint32_t kCgaBlack = 0x000000, kCgaCyan = 0x55FFFF, kCgaMagenta = 0xFF55FF, kCgaWhite = 0xFFFFFF;

// The sixteen colours of the EGA's default palette (IRGB).
enum Ega : uint32_t {
  kBlue = 0x0000AA,
  kGreen = 0x00AA00,
  kRed = 0xAA0000,
  kBrown = 0xAA5500,
  kLightGrey = 0xAAAAAA,
  kDarkGrey = 0x555555,
  kLightBlue = 0x5555FF,
  kLightGreen = 0x55FF55,
  kLightCyan = 0x55FFFF,
  kYellow = 0xFFFF55,
  kWhite = 0xFFFFFF,
};

class Canvas {
 public:
  Canvas(int width, int height, uint32_t background) {
    image_.width = width;
    image_.height = height;
    image_.rgb.assign(size_t(width) * size_t(height), background);
  }
  void dot(int x, int y, uint32_t rgb) {
    if (x >= 0 && y >= 0 && x < image_.width && y < image_.height) image_.rgb[size_t(y * image_.width + x)] = rgb;
  }
  void box(int x0, int y0, int x1, int y1, uint32_t rgb) {  // [x0, x1) x [y0, y1)
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) dot(x, y, rgb);
    }
  }
  void disc(int cx, int cy, int r, uint32_t rgb) {
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) dot(x, y, rgb);
      }
    }
  }
  pc::DisplayImage take() { return std::move(image_); }

 private:
  pc::DisplayImage image_;
};

// ---- the bar chart ----------------------------------------------------------

constexpr int kBase = 180, kAxisX = 30;
constexpr std::array<int, 8> kBarHeights = {60, 85, 70, 110, 95, 130, 120, 150};

void drawChartFrame(Canvas& c) {
  c.box(0, 0, 320, 2, kCgaWhite);
  c.box(0, 198, 320, 200, kCgaWhite);
  c.box(0, 0, 2, 200, kCgaWhite);
  c.box(318, 0, 320, 200, kCgaWhite);
  for (int y = kBase - 20; y >= 20; y -= 20) {
    for (int x = kAxisX; x < 300; x += 4) c.dot(x, y, kCgaCyan);
    c.box(kAxisX - 4, y, kAxisX, y + 1, kCgaWhite);
  }
  c.box(kAxisX, 16, kAxisX + 2, kBase + 1, kCgaWhite);
  c.box(kAxisX, kBase, 304, kBase + 2, kCgaWhite);
}

void drawBars(Canvas& c) {
  for (size_t i = 0; i < kBarHeights.size(); ++i) {
    int x0 = 42 + int(i) * 32;
    int top = kBase - kBarHeights[i];
    c.box(x0, top, x0 + 20, kBase, i % 2 ? kCgaMagenta : kCgaCyan);
    c.box(x0, top, x0 + 20, top + 2, kCgaWhite);
    c.box(x0 + 20, top + 4, x0 + 24, kBase, kCgaWhite);  // the bar's shadow
  }
}

// ---- the landscape ------------------------------------------------------------

constexpr int kWidth = 640, kHeight = 350, kHorizon = 290;

// The sky in bands, each band's last rows striped with the next colour.
void drawSky(Canvas& c) {
  constexpr std::array<std::pair<int, uint32_t>, 3> kBands = {{{90, kBlue}, {180, kLightBlue}, {kHorizon, kLightCyan}}};
  int y0 = 0;
  for (size_t i = 0; i < kBands.size(); ++i) {
    auto [y1, colour] = kBands[i];
    c.box(0, y0, kWidth, y1, colour);
    if (i + 1 < kBands.size()) {
      for (int y = y1 - 12; y < y1; y += 3) c.box(0, y, kWidth, y + 1, kBands[i + 1].second);
    }
    y0 = y1;
  }
  c.disc(500, 78, 34, kYellow);
}

// A ridge line: peaks of given height and half-width over the horizon.
struct Peak {
  int x, height, halfWidth;
};
constexpr std::array<Peak, 4> kPeaks = {{{90, 150, 120}, {250, 190, 140}, {420, 130, 110}, {580, 165, 120}}};
constexpr int kSnowLine = 150;

int ridge(int x) {
  int best = 0;
  for (const Peak& p : kPeaks) best = std::max(best, p.height - std::abs(x - p.x) * p.height / p.halfWidth);
  return kHorizon - best;
}

// Lit slopes face the sun on the right, the others lie in shadow.
void drawMountains(Canvas& c) {
  for (int x = 0; x < kWidth; ++x) {
    int top = ridge(x);
    bool lit = ridge(x + 1) <= top;
    for (int y = top; y < kHorizon; ++y) {
      uint32_t rock = lit ? kLightGrey : kDarkGrey;
      c.dot(x, y, y < kSnowLine ? kWhite : rock);
    }
  }
}

// Hills as parabolas over the foot of the mountains.
void drawHills(Canvas& c) {
  for (int x = 0; x < kWidth; ++x) {
    int back = 250 + (x - 160) * (x - 160) / 1400;
    int front = 268 + (x - 480) * (x - 480) / 1800;
    c.box(x, std::min(back, kHorizon), x + 1, kHorizon, kGreen);
    c.box(x, std::min(front, kHorizon), x + 1, kHorizon, kLightGreen);
  }
}

void drawTree(Canvas& c, int x, int foot) {
  c.box(x - 2, foot - 12, x + 3, foot, kBrown);
  for (int row = 0; row < 48; ++row) c.box(x - row / 4, foot - 60 + row, x + row / 4 + 1, foot - 59 + row, kGreen);
}

void drawHouse(Canvas& c, int x, int foot) {
  c.box(x, foot - 30, x + 50, foot, kWhite);
  for (int row = 0; row <= 30; ++row) c.box(x + 25 - row, foot - 60 + row, x + 26 + row, foot - 59 + row, kRed);
  c.box(x + 8, foot - 22, x + 20, foot - 12, kYellow);
  c.box(x + 30, foot - 22, x + 40, foot, kBrown);
}

// The lake: water with light streaks and the sun's reflection.
void drawLake(Canvas& c) {
  c.box(0, kHorizon, kWidth, kHeight, kBlue);
  for (int y = kHorizon + 4; y < kHeight; y += 7) {
    int shift = (y * 37) % 120;
    for (int x = shift; x < kWidth; x += 120) c.box(x, y, x + 40, y + 1, kLightBlue);
    int spread = 10 + (y - kHorizon) / 3;
    c.box(500 - spread, y, 500 + spread, y + 2, kYellow);
  }
}

}  // namespace

pc::DisplayImage cgaSamplePicture() {
  Canvas c(320, 200, kCgaBlack);
  drawChartFrame(c);
  drawBars(c);
  return c.take();
}

pc::DisplayImage egaSamplePicture() {
  Canvas c(kWidth, kHeight, kBlue);
  drawSky(c);
  drawMountains(c);
  drawHills(c);
  drawTree(c, 556, 280);
  drawTree(c, 590, 282);
  drawHouse(c, 330, 282);
  drawLake(c);
  return c.take();
}

}  // namespace host
