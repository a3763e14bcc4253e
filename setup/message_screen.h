// Messages of INSTALL on the second screen, each followed by a key prompt.
#pragma once

#include <string_view>

#include "setup/setup_state.h"

namespace setup {

// Writes the message at the cursor, the key prompt two rows further down,
// waits for any key and brings the menu screen back.
void showMessageAndWait(SetupState& s, std::string_view message);

// The second screen, cleared, for an action's output.
void openSecondScreen(SetupState& s);

}  // namespace setup
