// The driver program as DOS starts it: the installation part.
#pragma once

#include "driver/core/profile.h"
#include "platform/guest/program_info.h"

namespace dumpo {

pc::ProgramInfo driverProgram(const BuildProfile& profile);

}  // namespace dumpo
