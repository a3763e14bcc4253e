// The keys the window keeps for itself: Ctrl+Alt with a letter no program
// of this PC reads as Ctrl+Alt (the driver's hot key is both Shift keys, its
// menu reads Ctrl and Shift with Enter). The PC sees Ctrl and Alt go down
// and up; the letter itself never reaches it.
//
// Ctrl+Alt+P is not here: it is a key of the PC (PrtSc), sent by the
// KeyTranslator.
#pragma once

#include <optional>
#include <vector>

#include "host/live/host_keys.h"

namespace host::live {

enum class WindowCommand {
  TogglePage,    // the printer's page beside the screen, or not
  SavePrintout,  // the printer's paper as a PNG in the output folder
};

struct WindowKey {
  HostKey letter;  // with Ctrl and Alt held
  WindowCommand command;
  const char* name;  // "Ctrl+Alt+V"
};

const std::vector<WindowKey>& windowKeys();

// The command a press of `key` gives while Ctrl and Alt are held.
std::optional<WindowCommand> windowCommandOf(HostKey key, bool ctrlAndAltHeld);

}  // namespace host::live
