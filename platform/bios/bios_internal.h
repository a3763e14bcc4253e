// Pieces of the BIOS that the power-on code puts in place.
#pragma once

#include "platform/machine.h"

namespace pc {

// Interrupt 5 of the BIOS: prints the text screen to LPT1.
void biosPrintScreen(Machine& m);

}  // namespace pc
