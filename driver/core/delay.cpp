// Waiting a number of timer ticks: by the BIOS tick count, or by the
// fixed busy loop of the original timing.
#include <cstdint>

#include "driver/core/tones.h"

namespace dumpo {

namespace {

constexpr uint8_t kTimeOfDayService = 0x1A;
// The empty countdown runs 55 x 200 times per tick.
constexpr uint64_t kLoopsPerTick = 55ull * 200ull;
// What one round of the tick-count loop costs besides the BIOS call.
constexpr uint64_t kPollLoopIterations = 4;

uint32_t readTicks(const DriverContext& ctx) {
  pc::Regs r;
  r.setAh(0x00);
  ctx.bios(kTimeOfDayService, r);
  return (uint32_t(r.cx) << 16) | r.dx;
}

void delayByTimer(const DriverContext& ctx, uint16_t ticks) {
  uint32_t start = readTicks(ctx);
  for (;;) {
    uint32_t elapsed = readTicks(ctx) - start;
    // A count that wrapped at midnight (or went back) ends the wait at
    // once instead of waiting for a whole day.
    if ((elapsed >> 16) != 0 || elapsed >= ticks) return;
    ctx.m.burnIterations(kPollLoopIterations);
  }
}

}  // namespace

void delay(const DriverContext& ctx, uint16_t ticks) {
  if (ticks == 0) return;
  if (ctx.get(dv::useTimer) == 1) {
    delayByTimer(ctx, ticks);
  } else {
    ctx.m.burnIterations(uint64_t(ticks) * kLoopsPerTick);
  }
}

}  // namespace dumpo
