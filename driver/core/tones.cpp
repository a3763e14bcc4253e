// The speaker tone on timer channel 2 and the four tone patterns by which
// a job talks to the user.
#include "driver/core/tones.h"

namespace dumpo {

namespace {

constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kTimerChannel2Port = 0x42;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kSpeakerGateBits = 0x03;
// Channel 2, low byte then high byte, square wave, binary.
constexpr uint8_t kChannel2SquareWave = 0xB6;
constexpr uint32_t kTimerInputHz = 0x1234DD;
// Below 20 Hz the divisor no longer fits into 16 bits.
constexpr uint16_t kLowestFrequency = 20;

constexpr uint16_t kHighTone = 3000;
constexpr uint16_t kLowTone = 500;
constexpr uint16_t kShortBeepTicks = 2;
constexpr uint16_t kLowBeepTicks = 4;
constexpr uint16_t kGapTicks = 4;
constexpr uint16_t kLeadTicks = 1;
constexpr uint16_t kAfterLowToneTicks = 10;

void highBeeps(const DriverContext& ctx, int count) {
  delay(ctx, kLeadTicks);
  for (int i = 0; i < count; ++i) {
    if (i > 0) delay(ctx, kGapTicks);
    beep(ctx, kHighTone, kShortBeepTicks);
  }
}

}  // namespace

void beep(const DriverContext& ctx, uint16_t frequencyHz, uint16_t ticks) {
  if (frequencyHz < kLowestFrequency || ticks == 0) return;
  uint16_t divisor = uint16_t(kTimerInputHz / frequencyHz);
  uint8_t gate = ctx.m.in(kSpeakerPort);
  if ((gate & kSpeakerGateBits) == 0) {
    ctx.m.out(kSpeakerPort, uint8_t(gate | kSpeakerGateBits));
    ctx.m.out(kTimerControlPort, kChannel2SquareWave);
  }
  ctx.m.out(kTimerChannel2Port, uint8_t(divisor));
  ctx.m.out(kTimerChannel2Port, uint8_t(divisor >> 8));
  delay(ctx, ticks);
  ctx.m.out(kSpeakerPort, uint8_t(ctx.m.in(kSpeakerPort) & ~kSpeakerGateBits));
}

void startTone(const DriverContext& ctx) { highBeeps(ctx, 1); }
void twoTones(const DriverContext& ctx) { highBeeps(ctx, 2); }
void endTones(const DriverContext& ctx) { highBeeps(ctx, 3); }

void errorTone(const DriverContext& ctx) {
  delay(ctx, kLeadTicks);
  beep(ctx, kLowTone, kLowBeepTicks);
  delay(ctx, kAfterLowToneTicks);
}

}  // namespace dumpo
