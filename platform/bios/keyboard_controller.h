// The keyboard controller: scan codes queued by the host reach the PC one
// at a time through port 60h, each announced by IRQ 1.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/machine.h"

namespace pc {

class KeyboardController : public PortDevice {
 public:
  explicit KeyboardController(Machine& m) : m_(m) {}

  // Maps ports 60h and 64h and asks to be polled at interrupt windows.
  void connect();
  // How long a key stays down before its release reaches the PC, so that
  // a program that reads a key and then the shift state still sees the
  // modifiers held with it.
  static constexpr VirtualTime kKeyHoldTime = 50'000 * kMicrosecond;

  void queue(const std::vector<uint8_t>& codes);
  // A key stroke: the press codes at once, the release codes after the
  // key was held for kKeyHoldTime.
  void queueStroke(const std::vector<uint8_t>& press, const std::vector<uint8_t>& release);
  bool hasPending() const { return !queue_.empty() || unread_; }
  // The next code the PC can take, with the time it falls due.
  std::optional<Machine::PendingInput> nextPending();
  // Counts the codes the PC has read from port 60h; a key wait sees from
  // it whether a window made progress.
  uint64_t codesRead() const { return codesRead_; }

  uint8_t in(uint16_t port) override;
  void out(uint16_t, uint8_t) override {}

 private:
  // At an interrupt window: the next code is presented when the previous
  // one was read and the BIOS keyboard buffer has room, so a long typed
  // text waits here instead of overflowing the buffer of a busy program.
  void poll();

  struct Entry {
    uint8_t code;
    VirtualTime gap;  // time after the previous code was presented
  };

  Machine& m_;
  std::deque<Entry> queue_;
  VirtualTime lastPresented_ = 0;
  uint8_t latch_ = 0;
  bool unread_ = false;
  uint64_t codesRead_ = 0;
  bool connected_ = false;
};

}  // namespace pc
