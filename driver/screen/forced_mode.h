// A mode the menu forces on a job: the BIOS data area is made to describe
// it, so that the screen is read as that mode.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Makes the BIOS data area describe mode m for the rest of the job;
// m outside 0..7 and 0Dh..12h changes nothing.
void forceMode(const DriverContext& ctx, uint8_t m);

}  // namespace dumpo
