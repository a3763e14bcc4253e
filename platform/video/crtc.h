// A 6845-style CRT controller: an index port and a data port in front of
// its registers. Only the registers programs use are given meaning: 0Ah/0Bh
// cursor shape, 0Ch/0Dh start address, 0Eh/0Fh cursor address.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Crtc {
  std::array<uint8_t, 32> regs{};
  uint8_t index = 0;

  uint8_t readIndex() const { return index; }
  void writeIndex(uint8_t value) { index = uint8_t(value & 0x1F); }
  uint8_t readData() const { return regs[index]; }
  void writeData(uint8_t value) { regs[index] = value; }

  uint16_t word(uint8_t high) const { return uint16_t(regs[high] << 8 | regs[high + 1]); }
  void setWord(uint8_t high, uint16_t value) {
    regs[high] = uint8_t(value >> 8);
    regs[high + 1] = uint8_t(value);
  }
  uint16_t startAddress() const { return word(0x0C); }
  uint16_t cursorAddress() const { return word(0x0E); }
  uint8_t cursorStart() const { return regs[0x0A]; }
  uint8_t cursorEnd() const { return regs[0x0B]; }
};

}  // namespace pc
