// The main module of INSTALL: the start screen, the main menu and its
// submenus, the command-line row and the end of the program.
#pragma once

#include "setup/setup_state.h"

namespace setup {

// From the start screen to the end; returns when the program is to end
// with exit code 0 (the caller ends it).
void runSetup(SetupState& s);

void showCommandLine(SetupState& s);
// Acts on main-menu items until the user quits or an installation in
// memory is prepared.
void mainMenu(SetupState& s, const MenuList& list, uint8_t column, uint8_t row);

}  // namespace setup
