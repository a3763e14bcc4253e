// REMOVE: takes the copy that interrupt 5 leads to out of memory, after
// every test has passed.
#pragma once

#include "driver/install/install_context.h"

namespace dumpo {

[[noreturn]] void removeResidentCopy(InstallContext& ic);

// Where interrupt 1Fh points while a copy's 8 x 8 characters 80h..FFh
// are installed.
pc::FarPtr upperFontHalf(const DriverContext& ctx);

}  // namespace dumpo
