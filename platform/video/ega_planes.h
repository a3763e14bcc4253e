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

  // Sequencer (3C4h/3C5h) and graphics controller (3CEh/3CFh) registers.
  std::array<uint8_t, 8> seq{};
  std::array<uint8_t, 16> gc{};
  uint8_t seqIndex = 0;
  uint8_t gcIndex = 0;

  std::array<std::array<uint8_t, kPlaneSize>, 4> planes{};
  std::array<uint8_t, 4> latch{};

  // Registers as the BIOS leaves them after a mode set.
  void resetRegisters();
  // The pixel value (0..15) at byte `offset`, dot `bit` (7 = leftmost).
  uint8_t pixel(uint32_t offset, int bit) const {
    uint8_t v = 0;
    for (int p = 3; p >= 0; --p) v = uint8_t(v << 1 | ((planes[size_t(p)][offset] >> bit) & 1));
    return v;
  }

 private:
  uint8_t combine(int plane, uint8_t data) const;
};

}  // namespace pc
