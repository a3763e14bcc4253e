// The terminal's last line: what the window's title says (adapter, mode,
// printer bytes), the last print's outcome, and the host keys.
#pragma once

#include <string>

#include "host/terminal/terminal_keys.h"

namespace host::terminal {

// Plain ASCII, not cut to any width.
std::string statusLine(const std::string& title, const std::string& lastPrint, const TerminalKeys& keys);

}  // namespace host::terminal
