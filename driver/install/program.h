// The driver program as DOS starts it: the installation part.
#pragma once

#include "driver/core/profile.h"
#include "platform/dos/dos.h"

namespace dumpo {

pc::ProgramInfo driverProgram(const BuildProfile& profile);

}  // namespace dumpo
