// Plain display memory at a fixed window: an MDA's 4 KB mirrored through
// B0000h-B7FFFh, a CGA's 16 KB mirrored at BC000h, a Hercules page, an EGA's
// text buffer. The byte at `address` is data[(address - base) & mask].
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc {

class TextRam : public MemoryDevice {
 public:
  TextRam() = default;
  TextRam(uint8_t* data, uint32_t base, uint32_t mask) : data_(data), base_(base), mask_(mask) {}
  uint8_t read(uint32_t address) override { return data_[(address - base_) & mask_]; }
  void write(uint32_t address, uint8_t value) override { data_[(address - base_) & mask_] = value; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t base_ = 0;
  uint32_t mask_ = 0;
};

// Where no memory answers: reads give FFh, writes are lost.
class OpenBus : public MemoryDevice {
 public:
  uint8_t read(uint32_t) override { return 0xFF; }
  void write(uint32_t, uint8_t) override {}
};

}  // namespace pc
