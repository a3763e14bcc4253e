// INSTALL as DOS starts it.
#pragma once

#include "platform/guest/program_info.h"

namespace setup {

pc::ProgramInfo installProgram();

}  // namespace setup
