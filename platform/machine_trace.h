// The watch on the vector table that the machine puts in front of its
// first page while vector writes are traced (see machine_trace.cpp).
#pragma once

#include <optional>
#include <string>

#include "platform/hex.h"
#include "platform/machine.h"

namespace pc {

inline std::string farText(FarPtr p) { return hex4(p.segment) + ":" + hex4(p.offset); }

// Stands in front of the first 4 KB of RAM while vector writes are traced,
// so that a program writing the table directly is seen as well as
// setVector. A vector is written in pieces (a word, or bytes); the pieces
// of one vector make one line, written when all four bytes are in, when
// another vector is written or before any other line.
class Machine::VectorWatch : public MemoryDevice {
 public:
  explicit VectorWatch(Machine& m) : m_(m) {}

  uint8_t read(uint32_t address) override { return m_.ram_[address]; }

  void write(uint32_t address, uint8_t value) override {
    if (address >= kTableBytes) {
      m_.ram_[address] = value;
      return;
    }
    uint8_t number = uint8_t(address / 4);
    if (pending_ && pending_->number != number) flush();
    if (!pending_) pending_ = Pending{number, m_.vector(number), m_.now_, 0};
    m_.ram_[address] = value;
    pending_->written = uint8_t(pending_->written | (1u << (address % 4)));
    if (pending_->written == 0x0F) flush();
  }

  void flush() {
    if (!pending_) return;
    Pending p = *pending_;
    pending_.reset();
    FarPtr after = m_.vector(p.number);
    if (after == p.before) return;
    m_.trace_.write(p.time, TraceCategory::Vector, hex2(p.number) + "h " + farText(p.before) + " -> " + farText(after));
  }

 private:
  static constexpr uint32_t kTableBytes = 256 * 4;
  struct Pending {
    uint8_t number;
    FarPtr before;
    VirtualTime time;  // of the first piece
    uint8_t written;   // one bit per byte of the vector
  };
  Machine& m_;
  std::optional<Pending> pending_;
};

}  // namespace pc
