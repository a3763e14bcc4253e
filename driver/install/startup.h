// The start-up of the driver program, from the prefix to keep-resident.
#pragma once

#include "driver/install/install_context.h"

namespace dumpo {

[[noreturn]] void startUp(InstallContext& ic);

}  // namespace dumpo
