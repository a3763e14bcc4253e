#include "platform/video/nearest_colour.h"

#include <limits>

namespace pc {

namespace {

int distance(uint32_t a, uint32_t b) {
  int dr = int(a >> 16 & 255) - int(b >> 16 & 255);
  int dg = int(a >> 8 & 255) - int(b >> 8 & 255);
  int db = int(a & 255) - int(b & 255);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

uint8_t nearestColour(uint32_t rgb, std::span<const uint32_t> palette) {
  int best = std::numeric_limits<int>::max();
  uint8_t value = 0;
  for (size_t i = 0; i < palette.size(); ++i) {
    int d = distance(rgb, palette[i]);
    if (d < best) {
      best = d;
      value = uint8_t(i);
    }
  }
  return value;
}

std::vector<uint8_t> colourNumbers(const DisplayImage& image, std::span<const uint32_t> palette) {
  std::vector<uint8_t> numbers;
  numbers.reserve(image.rgb.size());
  for (uint32_t rgb : image.rgb) numbers.push_back(nearestColour(rgb, palette));
  return numbers;
}

}  // namespace pc
