// The display adapter options: flags, presence tests, EGA enquiry.
#pragma once

#include "driver/install/install_context.h"

namespace dumpo {

void optionMda(InstallContext& ic);
void optionHgc(InstallContext& ic);
void optionHgcPlus(InstallContext& ic);
void optionCga(InstallContext& ic);
void optionEga(InstallContext& ic);

}  // namespace dumpo
