// The EGA's display memory as the CPU sees it at A0000h-AFFFFh: four
// planes of 64 KB behind the sequencer's map mask and the graphics
// controller (latches, set/reset, data rotate and logical function, read
// modes 0 and 1, write modes 0, 1 and 2, bit mask).
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace pc {

class EgaPlanes : public MemoryDevice {
 public:
  static constexpr uint32_t kBase = 0xA0000;
  static constexpr uint32_t kPlaneSize = 0x10000;

  uint8_t read(uint32_t address) override;
  void write(uint32_t address, uint8_t value) override;

  // The sequencer (3C4h/3C5h) and graphics controller (3CEh/3CFh)
  // registers CPU accesses go through; the card's ports write them.
  uint8_t sequencer(uint8_t reg) const { return seq_[reg & 7]; }
  void setSequencer(uint8_t reg, uint8_t value) { seq_[reg & 7] = value; }
  uint8_t graphics(uint8_t reg) const { return gc_[reg & 15]; }
  void setGraphics(uint8_t reg, uint8_t value) { gc_[reg & 15] = value; }

  std::array<std::array<uint8_t, kPlaneSize>, 4> planes{};
  std::array<uint8_t, 4> latch{};

  // The registers as the card powers on: all planes written, every bit.
  void resetRegisters();
  // The pixel value (0..15) at byte `offset`, dot `bit` (7 = leftmost).
  uint8_t pixel(uint32_t offset, int bit) const {
    uint8_t v = 0;
    for (int p = 3; p >= 0; --p) v = uint8_t(v << 1 | ((planes[size_t(p)][offset] >> bit) & 1));
    return v;
  }

 private:
  uint8_t combine(int plane, uint8_t data) const;

  std::array<uint8_t, 8> seq_{};
  std::array<uint8_t, 16> gc_{};
};

}  // namespace pc
