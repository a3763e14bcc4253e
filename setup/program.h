// INSTALL as DOS starts it.
#pragma once

#include "platform/dos/dos.h"

namespace setup {

pc::ProgramInfo installProgram();

}  // namespace setup
