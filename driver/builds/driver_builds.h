// The three driver builds.
#pragma once

#include "platform/guest/program_info.h"

namespace dumpo {

pc::ProgramInfo programFor24H();
pc::ProgramInfo programFor24L();
pc::ProgramInfo programFor9();

}  // namespace dumpo
