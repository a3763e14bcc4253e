// Writing the driver image into its memory block, as DOS's loader copies
// the program file: code and data segments with their load-time contents.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Segments of an image loaded behind the prefix at `psp`.
struct ImageSegments {
  uint16_t code;
  uint16_t data;
  uint16_t stack;
  uint16_t startup;
};
ImageSegments imageSegments(const BuildProfile& profile, uint16_t psp);

// ResidentVars, the variable block with its defaults, handler entries
// with the signature, and the other subsystems' load-time data.
DriverContext loadDriverImage(pc::Machine& m, const BuildProfile& profile, uint16_t psp);

// The core's own part of the load-time data.
void loadImageCore(const DriverContext& ctx);

}  // namespace dumpo
