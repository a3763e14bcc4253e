// Delays, the speaker tone and the four tone patterns of a job.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

void delay(const DriverContext& ctx, uint16_t ticks);
void beep(const DriverContext& ctx, uint16_t frequencyHz, uint16_t ticks);

void startTone(const DriverContext& ctx);  // one short high tone
void twoTones(const DriverContext& ctx);   // a forced video mode was accepted
void endTones(const DriverContext& ctx);   // three short high tones
void errorTone(const DriverContext& ctx);  // the low tone

}  // namespace dumpo
