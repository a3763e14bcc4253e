// One driver build: the common driver code with the profile this
// translation unit is compiled with.
#include "driver/builds/driver_builds.h"
#include "driver/core/profile.h"
#include "driver/install/program.h"

#define DUMPO_JOIN2(a, b) a##b
#define DUMPO_JOIN(a, b) DUMPO_JOIN2(a, b)

namespace dumpo {

pc::ProgramInfo DUMPO_JOIN(programFor, DUMPO_BUILD_NAME)() { return driverProgram(DUMPO_BUILD_PROFILE); }

}  // namespace dumpo
