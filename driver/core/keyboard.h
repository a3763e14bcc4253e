// Keyboard access during a job, through the keyboard service chosen by
// `savedKeyboard`.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

struct Key {
  uint8_t code;  // character code, or scan code + 80h for keys without one
  uint8_t scan;  // scan code as the keyboard service reported it
};

bool keyAvailable(const DriverContext& ctx);
Key readKey(const DriverContext& ctx);
uint8_t readShiftState(const DriverContext& ctx);
// Removes a waiting key; Esc sets JobStatus::CancelledWhilePrinting and sounds the error tone.
void pollKeyboard(const DriverContext& ctx);

}  // namespace dumpo
