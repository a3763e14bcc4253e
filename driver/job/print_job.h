// The print job that runs once per activation.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Returns the final job status: Running (0) or Failed (FFh).
uint8_t runPrintJob(const DriverContext& ctx);
void captureVideoState(const DriverContext& ctx);
void restoreVideoState(const DriverContext& ctx);

}  // namespace dumpo
