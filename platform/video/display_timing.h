// The beam timing the status ports of the displays report, in virtual time.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc {

// Hercules status port timing: bit 7 is clear during vertical retrace and
// set while the picture is drawn. The drawing phase is 21 times the
// retrace phase in text mode and one 51st shorter in graphics, so that
// counts of 1-microsecond port reads stay well below 32768.
constexpr VirtualTime kHerculesRetrace = 1000 * kMicrosecond;
constexpr VirtualTime kHerculesTextDisplay = 21000 * kMicrosecond;
constexpr VirtualTime kHerculesGraphicsDisplay = kHerculesTextDisplay - kHerculesTextDisplay / 51;

// Colour display status (3DAh): 60 frames a second with a vertical
// retrace of 1.25 ms, and a horizontal retrace in every 64 us line.
constexpr VirtualTime kColourFrame = 16667 * kMicrosecond;
constexpr VirtualTime kColourRetrace = 1250 * kMicrosecond;
constexpr VirtualTime kColourLine = 64 * kMicrosecond;
constexpr VirtualTime kColourLineRetrace = 10 * kMicrosecond;

// The colour display's status byte at `now`: bit 3 vertical retrace, bit 0
// display disabled (in either retrace).
constexpr uint8_t colourDisplayStatus(VirtualTime now) {
  bool vertical = now % kColourFrame < kColourRetrace;
  bool horizontal = now % kColourLine < kColourLineRetrace;
  return uint8_t(0xF0 | (vertical ? 0x09 : 0) | (horizontal ? 0x01 : 0));
}

// The monochrome status of a card whose bit 7 never changes (MDA, EGA).
constexpr uint8_t kSteadyMonoStatus = 0xF0;

}  // namespace pc
