// The BIOS keyboard buffer: a ring of 16 key words at 0040:001E, head at
// 001Ah, tail at 001Ch; one word stays free, so 15 keys fit.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace pc::keybuf {

void reset(Machine& m);
bool isEmpty(Machine& m);
// True when one more key would not fit.
bool isFull(Machine& m);
// False when the buffer is full: the key is dropped.
bool store(Machine& m, uint16_t keyWord);
std::optional<uint16_t> peek(Machine& m);
std::optional<uint16_t> take(Machine& m);

}  // namespace pc::keybuf
