// A bare simulated PC with the BIOS data area, timer and keyboard, for the
// BIOS device tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/key_commands.h"
#include "platform/bios/bios.h"
#include "platform/guest/bios_data.h"
#include "platform/machine.h"

namespace pc::biostest {

// Keys by their session-script names ({"shift", "a"}: modifiers first).
inline void press(Keyboard& keyboard, const std::vector<std::string>& names) {
  std::string word;
  for (const std::string& n : names) word += (word.empty() ? "" : "+") + n;
  host::KeyPress p = host::keyPressOf(word);
  keyboard.pressKey(p.key, p.modifiers);
}
inline void hold(Keyboard& keyboard, const std::string& name) { keyboard.hold(host::modifierOf(name)); }
inline void release(Keyboard& keyboard, const std::string& name) { keyboard.release(host::modifierOf(name)); }

struct KeyboardPc {
  Machine m;
  TimerBios timer{m};
  Keyboard keyboard{m};

  KeyboardPc() {
    powerOnBiosData(m, 0x0020, 3, 2);
    timer.powerOn(std::nullopt);
    keyboard.powerOn();
  }

  // What the host does between commands: lets every queued code in.
  void deliver() {
    for (int guard = 0; guard < 10000 && keyboard.hasPending(); ++guard) {
      m.sti();
      m.wakeIrqSources();
      m.interruptWindow();
      m.letPendingInputArrive();  // a key is held a moment before its release
    }
  }

  Regs service(uint8_t function) {
    Regs r;
    r.setAh(function);
    m.intr(0x16, r);
    return r;
  }

  // Every key word in the buffer, taken with function 00h.
  std::vector<uint16_t> takeAll() {
    std::vector<uint16_t> keys;
    while (!service(0x01).zero()) keys.push_back(service(0x00).ax);
    return keys;
  }

  uint8_t shiftState() { return pc::bda::biosData(m).get(pc::bda::kShiftState); }

  // A routine in front of a vector that runs `before`, chains, then `after`.
  void hookInFront(uint8_t vector, std::function<void()> before, std::function<void()> after) {
    FarPtr saved = m.vector(vector);
    FarPtr at{uint16_t(0x0100 + vector * 0x10), 0x5000};
    m.registerRoutine(at, [this, saved, before, after](Regs& r) {
      if (before) before();
      m.callInterruptRoutine(saved, r);
      if (after) after();
    });
    m.setVector(vector, at);
  }
};

}  // namespace pc::biostest
