// The rules that the options given must fit together by.
#pragma once

#include "driver/install/install_context.h"

namespace dumpo {

// Ends the program with the first rule's message that is broken.
void checkCombination(InstallContext& ic);

}  // namespace dumpo
