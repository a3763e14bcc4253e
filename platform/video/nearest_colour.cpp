#include "platform/video/nearest_colour.h"

#include <array>
#include <limits>
#include <memory>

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

namespace {

// The colours already matched, by a hash of their value: a picture has
// few distinct colours and long runs of one, and a search of the palette
// costs as much as a hundred lookups here.
class MatchCache {
 public:
  explicit MatchCache(std::span<const uint32_t> palette) : palette_(palette) {}
  uint8_t number(uint32_t rgb) {
    Slot& slot = slots_[(rgb * 0x9E3779B1u) >> (32 - kBits)];
    if (slot.rgb != rgb) slot = Slot{rgb, nearestColour(rgb, palette_)};
    return slot.number;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    uint32_t rgb = 0xFFFFFFFF;  // no colour: the value holds 24 bits
    uint8_t number = 0;
  };
  std::span<const uint32_t> palette_;
  std::array<Slot, (1u << kBits)> slots_{};
};

}  // namespace

std::vector<uint8_t> colourNumbers(const DisplayImage& image, std::span<const uint32_t> palette) {
  std::vector<uint8_t> numbers;
  numbers.reserve(image.rgb.size());
  auto cache = std::make_unique<MatchCache>(palette);
  for (uint32_t rgb : image.rgb) numbers.push_back(cache->number(rgb & 0xFFFFFF));
  return numbers;
}

}  // namespace pc
