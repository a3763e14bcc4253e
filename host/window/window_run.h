// dumpo-pc --window: a session at the keyboard in a window of its own.
#pragma once

#include "host/cli_invocation.h"

namespace host::window {

// Opens the window and runs the session; 0 when it ended by EXIT or the
// window's close, 1 after a failed script line, 2 when there is no window
// (no display, or a dumpo-pc built without SDL2). Throws BadInvocation.
int runWindow(const Invocation& inv);

}  // namespace host::window
