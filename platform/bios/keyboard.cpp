// The host's side of the keyboard: keys and typed characters become make
// and break codes in the keyboard controller.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/bios/bios.h"
#include "platform/bios/bios_data_area.h"
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/keyboard_buffer.h"
#include "platform/bios/keyboard_controller.h"
#include "platform/bios/scan_codes.h"

namespace pc {

struct Keyboard::Impl {
  explicit Impl(Machine& machine) : m(machine), controller(machine) {}

  // Presses the modifiers that are not held already, then the key, then
  // lets go of those modifiers in reverse order.
  void press(const keys::KeyCodes& key, std::vector<uint8_t> modifiers) {
    if (key.needsShift) modifiers.push_back(keys::kLeftShift);
    if (key.needsCtrl) modifiers.push_back(keys::kCtrl);
    std::vector<uint8_t> pressed;
    for (uint8_t mod : modifiers) {
      bool already = held.count(mod) || std::find(pressed.begin(), pressed.end(), mod) != pressed.end();
      if (!already) pressed.push_back(mod);
    }
    std::vector<uint8_t> down(pressed.begin(), pressed.end());
    down.insert(down.end(), key.press.begin(), key.press.end());
    std::vector<uint8_t> up(key.release.begin(), key.release.end());
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) up.push_back(uint8_t(*it | keys::kBreakBit));
    controller.queueStroke(down, up);
  }

  Machine& m;
  KeyboardController controller;
  std::set<uint8_t> held;  // modifiers held by `hold`
};

Keyboard::Keyboard(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {}
Keyboard::~Keyboard() = default;

void Keyboard::powerOn() {
  Machine& m = impl_->m;
  bda::Area area(m);
  keybuf::reset(m);
  area.setWord(bda::kBufferStartPointer, bda::kKeyboardBuffer.offset);
  area.setWord(bda::kBufferEndPointer, uint16_t(bda::kKeyboardBuffer.offset + bda::kKeyboardBuffer.size));
  area.setByte(bda::kShiftState, 0);
  area.setByte(bda::kShiftState2, 0);
  area.setByte(bda::kAltKeypadValue, 0);
  area.setByte(bda::kBreakFlag, 0);
  area.setBits(bda::kKeyboardFlags3, bda::kEnhancedKeyboard, true);
  impl_->controller.connect();
  KeyboardController* controller = &impl_->controller;
  m.setPendingInputSource([controller] { return controller->nextPending(); });
  Impl* impl = impl_.get();
  m.setVector(0x09, m.registerRomRoutine([&m](Regs&) { keyboardInterrupt(m); }));
  m.setVector(0x16, m.registerRomRoutine([&m, impl](Regs& r) { keyboardService(m, impl->controller, r); }));
}

void Keyboard::pressKey(const keys::KeyCodes& key, const std::vector<uint8_t>& modifiers) { impl_->press(key, modifiers); }

void Keyboard::hold(uint8_t modifier) {
  impl_->held.insert(modifier);
  impl_->controller.queue({modifier});  // again while held: a repeat, as the keyboard sends
}

void Keyboard::release(uint8_t modifier) {
  if (impl_->held.erase(modifier) != 0) impl_->controller.queue({uint8_t(modifier | keys::kBreakBit)});
}

bool Keyboard::typeCharacter(uint8_t cp437) {
  auto key = keys::keyForCharacter(cp437);
  if (!key) return false;
  impl_->press(*key, {});
  return true;
}

void Keyboard::altKeypad(unsigned number) {
  if (!impl_->held.count(keys::kAlt)) impl_->controller.queue({keys::kAlt});
  std::string digits = std::to_string(number);
  for (char d : digits) {
    uint8_t scan = keys::keypadKeyForDigit(unsigned(d - '0'));
    impl_->controller.queueStroke({scan}, {uint8_t(scan | keys::kBreakBit)});
  }
  impl_->controller.queue({uint8_t(keys::kAlt | keys::kBreakBit)});
  impl_->held.erase(keys::kAlt);
}

bool Keyboard::hasPending() const { return impl_->controller.hasPending(); }

}  // namespace pc
