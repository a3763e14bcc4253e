// The keyboard BIOS: the interrupt 9 handler that turns scan codes into
// shift states and buffered keys, and the keyboard service interrupt 16h.
// Both keep all their state in the BIOS data area, so programs may hook
// them and chain to them.
#pragma once

#include "platform/bios/keyboard_controller.h"
#include "platform/machine.h"

namespace pc {

// Interrupt 9: one scan code from port 60h, then the end of interrupt.
void keyboardInterrupt(Machine& m);
// Interrupt 16h functions 00h (wait for and take a key), 01h (a key
// waiting? zero flag clear and AX the key), 02h (shift state in AL).
void keyboardService(Machine& m, KeyboardController& controller, Regs& r);

}  // namespace pc
