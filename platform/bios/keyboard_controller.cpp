#include "platform/bios/keyboard_controller.h"

#include "platform/bios/keyboard_buffer.h"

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
  for (uint8_t code : codes) queue_.push_back(Entry{code, 0});
  m_.wakeIrqSources();
}

void KeyboardController::queueStroke(const std::vector<uint8_t>& press, const std::vector<uint8_t>& release) {
  for (uint8_t code : press) queue_.push_back(Entry{code, 0});
  for (size_t i = 0; i < release.size(); ++i) queue_.push_back(Entry{release[i], i == 0 ? kKeyHoldTime : 0});
  m_.wakeIrqSources();
}

std::optional<Machine::PendingInput> KeyboardController::nextPending() {
  if (queue_.empty() || keybuf::isFull(m_)) return std::nullopt;
  return Machine::PendingInput{lastPresented_ + queue_.front().gap, codesRead_};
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

void KeyboardController::poll() {
  if (unread_ || queue_.empty() || keybuf::isFull(m_)) return;
  if (m_.now() < lastPresented_ + queue_.front().gap) return;
  latch_ = queue_.front().code;
  queue_.pop_front();
  lastPresented_ = m_.now();
  unread_ = true;
  m_.raiseIrq(kKeyboardIrq);
}

}  // namespace pc
