#include "platform/bios/bios_data_area.h"
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/keyboard_buffer.h"

namespace pc {

namespace {

// Waits with interrupts enabled: codes still in the controller are let in
// through interrupt windows; only when none is left does the PC wait for
// the host (or let scheduled time pass).
uint16_t waitForKey(Machine& m, KeyboardController& controller) {
  m.sti();
  for (;;) {
    if (auto key = keybuf::take(m)) {
      m.wakeIrqSources();  // room for codes held back by a full buffer
      return *key;
    }
    if (controller.hasPending()) {
      uint64_t before = controller.codesRead();
      m.wakeIrqSources();
      m.interruptWindow();
      // No progress (the keyboard interrupt masked or not chained): wait
      // like a PC would instead of spinning.
      if (controller.codesRead() != before) continue;
    }
    m.waitForInput();
  }
}

}  // namespace

void keyboardService(Machine& m, KeyboardController& controller, Regs& r) {
  switch (r.ah()) {
    case 0x00:
      r.ax = waitForKey(m, controller);
      break;
    case 0x01: {
      m.sti();
      m.interruptWindow();
      auto key = keybuf::peek(m);
      r.setZero(!key);
      if (key) r.ax = *key;
      break;
    }
    case 0x02:
      r.setAl(bda::Area(m).byte(bda::kShiftState));
      break;
    default:
      break;
  }
}

}  // namespace pc
