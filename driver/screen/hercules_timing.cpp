// Telling Hercules graphics from text by the vertical timing of the
// monochrome status port: the phase in which bit 7 is set is one 51st
// shorter in graphics than in text mode.
#include "driver/screen/geometry.h"

#include "driver/screen/bios_data.h"

namespace dumpo {

namespace {

constexpr uint16_t kPollLimit = 32768;
constexpr uint8_t kStatusBit = 0x80;
constexpr uint16_t kMeasuredPeriods = 10;

bool statusBit(const DriverContext& ctx) { return (ctx.m.in(video_ports::kMonoStatus) & kStatusBit) != 0; }

// Polls until the bit shows `state` on two reads in a row; false when the
// poll limit ran out first.
bool waitForState(const DriverContext& ctx, bool state) {
  for (uint16_t polls = 0; polls < kPollLimit; ++polls) {
    if (statusBit(ctx) == state && statusBit(ctx) == state) return true;
  }
  return false;
}

// Counts polls down from the limit while the bit stays in `state` (an
// exit counts once a second read confirms it). False when the limit ran
// out; otherwise `pollsLeft` is what remained of it.
bool countPhase(const DriverContext& ctx, bool state, uint16_t& pollsLeft) {
  pollsLeft = kPollLimit;
  while (pollsLeft > 0) {
    if (statusBit(ctx) != state && statusBit(ctx) != state) return true;
    --pollsLeft;
  }
  return false;
}

// One phase from its start to its end, with interrupts disabled so that
// no interrupt stretches it.
bool measureOnePhase(const DriverContext& ctx, bool bitSet, uint16_t& pollsLeft) {
  ctx.m.cli();
  bool ok = waitForState(ctx, !bitSet) && waitForState(ctx, bitSet) && countPhase(ctx, bitSet, pollsLeft);
  ctx.m.sti();
  return ok;
}

}  // namespace

uint16_t measureStatusPhase(const DriverContext& ctx, uint16_t periods, bool bitSet) {
  uint16_t best = kPollLimit;
  for (uint16_t i = 0; i < periods; ++i) {
    uint16_t pollsLeft = 0;
    if (!measureOnePhase(ctx, bitSet, pollsLeft)) break;
    if (pollsLeft < best) best = pollsLeft;
  }
  return uint16_t(kPollLimit - best);
}

bool retraceToggles(const DriverContext& ctx) {
  bool first = statusBit(ctx);
  uint16_t polls = 0;
  while (statusBit(ctx) == first) {
    if (++polls == kPollLimit) return false;
  }
  polls = 0;
  while (statusBit(ctx) != first) {
    if (++polls == kPollLimit) return false;
  }
  return true;
}

// A Hercules card has memory of its own above 16 KB; an MDA's 4 KB show
// again at every 4 KB, so changing B000:3FFF changes B000:7FFF too.
bool separateUpperVideoMemory(const DriverContext& ctx) {
  constexpr uint16_t seg = video_segments::kMono;
  uint8_t upper = ctx.m.read8(seg, 0x7FFF);
  uint8_t lower = ctx.m.read8(seg, 0x3FFF);
  ctx.m.write8(seg, 0x3FFF, uint8_t(lower + 1));
  bool separate = ctx.m.read8(seg, 0x7FFF) == upper;
  ctx.m.write8(seg, 0x3FFF, lower);
  return separate;
}

bool calibrateHercules(const DriverContext& ctx) {
  if (!retraceToggles(ctx) || !separateUpperVideoMemory(ctx)) return false;
  uint16_t clearPhase = measureStatusPhase(ctx, kMeasuredPeriods, false);
  uint16_t setPhase = measureStatusPhase(ctx, kMeasuredPeriods, true);
  if (clearPhase == 0) return false;
  uint16_t ratio = uint16_t(setPhase / clearPhase);
  if (ratio < 20 || ratio > 24) return false;
  ctx.set(dv::herculesTextTiming, setPhase);
  ctx.set(dv::herculesGraphicsTiming, uint16_t(setPhase - setPhase / 51));
  return true;
}

bool herculesGraphicsShown(const DriverContext& ctx) {
  uint16_t now = measureStatusPhase(ctx, kMeasuredPeriods, true);
  auto distance = [now](uint16_t timing) { return now > timing ? now - timing : timing - now; };
  return distance(ctx.get(dv::herculesGraphicsTiming)) < distance(ctx.get(dv::herculesTextTiming));
}

}  // namespace dumpo
