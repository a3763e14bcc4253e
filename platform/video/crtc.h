// A 6845-style CRT controller: an index port and a data port in front of
// its registers. The controller gives them no meaning of its own; the card
// that holds it reads what its picture needs (cursor shape and address,
// start address, on the EGA also the size of the display).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/guest/video_ports.h"

namespace pc {

// What the controller's registers say about the picture, for whoever
// draws it.
struct CrtcView {
  uint16_t startAddress = 0;   // words (bytes in the EGA's planar modes)
  uint16_t cursorAddress = 0;
  uint8_t cursorStart = 0;     // bit 5: no cursor
  uint8_t cursorEnd = 0;
};

// The first eight ports of a display's range (3B0h-3B7h, 3D0h-3D7h) reach
// the controller: the index at the even ports, the data at the odd.
inline bool isCrtcIndexPort(uint16_t port) { return (port & 0x0F) < 8 && (port & 1) == 0; }
inline bool isCrtcDataPort(uint16_t port) { return (port & 0x0F) < 8 && (port & 1) == 1; }

class Crtc {
 public:
  static constexpr size_t kRegisters = 32;

  uint8_t readIndex() const { return index_; }
  void writeIndex(uint8_t value) { index_ = uint8_t(value & (kRegisters - 1)); }
  uint8_t readData() const { return regs_[index_]; }
  void writeData(uint8_t value) { regs_[index_] = value; }

  uint8_t reg(uint8_t number) const { return regs_[number & (kRegisters - 1)]; }
  CrtcView view() const {
    return CrtcView{word(crtc_regs::kStartHigh), word(crtc_regs::kCursorHigh), reg(crtc_regs::kCursorStart),
                    reg(crtc_regs::kCursorEnd)};
  }

 private:
  uint16_t word(uint8_t high) const { return uint16_t(regs_[high] << 8 | regs_[high + 1]); }

  std::array<uint8_t, kRegisters> regs_{};
  uint8_t index_ = 0;
};

}  // namespace pc
