// The driver's command line: upper-casing, splitting, the keyword table
// and the actions, and the adapter tests the actions make.
#pragma once

#include <cstdint>

#include "driver/install/install_context.h"

namespace dumpo {

// Reads the whole command line of the prefix; returns when every option
// was accepted, else ends the program with its message.
void parseCommandLine(InstallContext& ic);

// A CRT controller answers at this index port (3B4h or 3D4h).
bool crtcPresent(pc::Machine& m, uint16_t indexPort);

}  // namespace dumpo
