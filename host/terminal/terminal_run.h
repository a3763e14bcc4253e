// dumpo-pc --terminal: a session at the keyboard in the terminal it was
// started from.
#pragma once

#include "host/cli_invocation.h"

namespace host::terminal {

// Runs the session in the terminal; 0 when it ended by EXIT or the leave
// host key, 1 after a failed script line or a stop signal, 2 when there is
// no terminal (standard input or output not one, or a dumpo-pc built
// without ncurses). Throws BadInvocation.
int runTerminal(const Invocation& inv);

}  // namespace host::terminal
