// The wall clock a live front end runs the PC by, and the conversion
// between its milliseconds and the PC's virtual time.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace host::live {

// Host time in milliseconds since some fixed moment; it never goes back.
class LiveClock {
 public:
  virtual ~LiveClock() = default;
  virtual uint64_t nowMs() = 0;
};

// The host's monotonic clock.
class SteadyLiveClock : public LiveClock {
 public:
  uint64_t nowMs() override;
};

// Virtual time units in one millisecond of wall time (exact: 1193182).
inline constexpr pc::VirtualTime kUnitsPerMs = pc::kUnitsPerSecond / 1000;

constexpr pc::VirtualTime unitsOfMs(uint64_t ms) { return ms * kUnitsPerMs; }
// Whole milliseconds that cover `units` (rounded up, so a sleep of that
// long reaches the moment).
constexpr uint64_t msCovering(pc::VirtualTime units) { return (units + kUnitsPerMs - 1) / kUnitsPerMs; }

}  // namespace host::live
