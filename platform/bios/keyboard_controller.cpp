#include "platform/bios/keyboard_controller.h"

#include "platform/bios/bios_data_area.h"

namespace pc {

namespace {
constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kStatusPort = 0x64;
constexpr uint8_t kOutputFull = 0x01;
constexpr int kKeyboardIrq = 1;
}  // namespace

void KeyboardController::connect() {
  if (connected_) return;
  connected_ = true;
  m_.mapPorts(kDataPort, kDataPort, this);
  m_.mapPorts(kStatusPort, kStatusPort, this);
  m_.addIrqSource([this] { poll(); });
}

void KeyboardController::queue(const std::vector<uint8_t>& codes) {
  queue_.insert(queue_.end(), codes.begin(), codes.end());
  m_.wakeIrqSources();
}

uint8_t KeyboardController::in(uint16_t port) {
  if (port == kStatusPort) return unread_ ? kOutputFull : 0;
  if (unread_) {
    unread_ = false;
    ++codesRead_;
    if (!queue_.empty()) m_.wakeIrqSources();
  }
  return latch_;  // read again, the last code stays on the port
}

bool KeyboardController::bufferHasRoom() {
  bda::Area area(m_);
  uint16_t tail = area.word(bda::kBufferTail);
  uint16_t next = uint16_t(tail + 2);
  if (next >= bda::kBufferEnd) next = bda::kBufferStart;
  return next != area.word(bda::kBufferHead);
}

void KeyboardController::poll() {
  if (unread_ || queue_.empty() || !bufferHasRoom()) return;
  latch_ = queue_.front();
  queue_.pop_front();
  unread_ = true;
  m_.raiseIrq(kKeyboardIrq);
}

}  // namespace pc
