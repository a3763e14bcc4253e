#include "platform/video/video_modes.h"

#include <array>
#include <cstddef>

namespace pc {
namespace {

using L = ModeLayout;

constexpr std::array<ModeInfo, 12> kModes = {{
    {0x00, L::Text, 40, 0, 0, 0, 0x0800, false, false, 0x2C},
    {0x01, L::Text, 40, 0, 0, 0, 0x0800, false, false, 0x28},
    {0x02, L::Text, 80, 0, 0, 0, 0x1000, false, false, 0x2D},
    {0x03, L::Text, 80, 0, 0, 0, 0x1000, false, false, 0x29},
    {0x04, L::Cga2Bit, 40, 320, 200, 80, 0x4000, false, false, 0x2A},
    {0x05, L::Cga2Bit, 40, 320, 200, 80, 0x4000, false, false, 0x2E},
    {0x06, L::Cga1Bit, 80, 640, 200, 80, 0x4000, false, false, 0x1E},
    {0x07, L::Text, 80, 0, 0, 0, 0x1000, true, false, 0x29},
    {0x0D, L::Planar, 40, 320, 200, 40, 0x2000, false, true, 0},
    {0x0E, L::Planar, 80, 640, 200, 80, 0x4000, false, true, 0},
    {0x0F, L::Planar, 80, 640, 350, 80, 0x8000, true, true, 0},
    {0x10, L::Planar, 80, 640, 350, 80, 0x8000, false, true, 0},
}};

// Each mode number's place in kModes, or none: the BIOS looks the mode up
// for every pixel a program draws.
constexpr uint8_t kNoMode = 0xFF;
constexpr std::array<uint8_t, 256> kModeIndex = [] {
  std::array<uint8_t, 256> index{};
  index.fill(kNoMode);
  for (std::size_t i = 0; i < kModes.size(); ++i) index[kModes[i].mode] = uint8_t(i);
  return index;
}();

}  // namespace

const ModeInfo* findMode(uint8_t mode) {
  uint8_t i = kModeIndex[mode];
  return i == kNoMode ? nullptr : &kModes[i];
}

}  // namespace pc
