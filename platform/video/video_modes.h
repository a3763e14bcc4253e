// The BIOS video modes: how each one lays out its picture in memory.
#pragma once

#include <cstdint>

namespace pc {

enum class ModeLayout : uint8_t {
  Text,      // character and attribute bytes
  Cga2Bit,   // 4 pixels per byte, two interleaved banks of 8 KB
  Cga1Bit,   // 8 pixels per byte, two interleaved banks
  Planar,    // EGA: four planes, 8 pixels per byte in each
};

struct ModeInfo {
  uint8_t mode = 0;
  ModeLayout layout = ModeLayout::Text;
  uint8_t columns = 80;
  uint16_t width = 0;        // pixels (graphics modes)
  uint16_t height = 0;
  uint16_t bytesPerLine = 0;  // graphics modes
  uint16_t pageSize = 0;      // bytes of one page (BIOS word 0040:004C)
  bool monochrome = false;    // a mode of the monochrome display
  bool egaOnly = false;
  uint8_t cgaModeRegister = 0;  // port 3D8h/3B8h value the BIOS programs

  bool graphics() const { return layout != ModeLayout::Text; }
};

// The mode's description, or nullptr for a mode the adapters do not have.
const ModeInfo* findMode(uint8_t mode);

// Where pixel row `y` starts in a CGA graphics buffer: even rows fill the
// first 8 KB bank, odd rows the second, 80 bytes a row.
constexpr uint32_t cgaRowOffset(uint32_t y) { return 0x2000u * (y & 1u) + 80u * (y >> 1); }

// The byte of the planes that holds pixel (x, y) of a planar mode whose
// page starts at `start`; the planes are 64 KB each.
constexpr uint32_t planarOffset(const ModeInfo& info, uint32_t start, uint32_t x, uint32_t y) {
  return (start + y * info.bytesPerLine + x / 8u) & 0xFFFFu;
}

}  // namespace pc
