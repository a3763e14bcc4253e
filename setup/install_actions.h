// What INSTALL does with the driver command line: installation in memory
// (through DUMINS.BAT) or in AUTOEXEC.BAT, removal from memory (the driver
// with REMOVE through the command interpreter) or from AUTOEXEC.BAT, and
// the tail of DUMINS.BAT written when the program ends.
#pragma once

#include <string>

#include "setup/setup_state.h"

namespace setup {

// choice: 0 in memory, 1 in AUTOEXEC.BAT, kMenuLeft nothing.
void installationAction(SetupState& s, int choice);
// choice: 0 from memory, 1 from AUTOEXEC.BAT, kMenuLeft nothing.
void removalAction(SetupState& s, int choice);
void resetDuminsTail(SetupState& s);

// "CD\" and the current directory of the default drive.
std::string changeDirectoryLine(SetupState& s);
// The driver file word whole, with its blank, and " REMOVE".
std::string removalCommand(int printerClass);

}  // namespace setup
