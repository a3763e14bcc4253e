// The print job that runs once per activation.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Returns the final jobStatus: 0 or FFh.
uint8_t runPrintJob(const DriverContext& ctx);
void captureVideoState(const DriverContext& ctx);
// Makes the BIOS data area describe mode m for the rest of the job;
// m outside 0..7 and 0Dh..12h changes nothing.
void forceMode(const DriverContext& ctx, uint8_t m);
void restoreVideoState(const DriverContext& ctx);

}  // namespace dumpo
