// dumpo-pc --window: a session at the keyboard in a window of its own.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/cli_invocation.h"
#include "host/drive_lock.h"
#include "host/script.h"
#include "host/session.h"

namespace host::window {

// Opens the window and runs the session; 0 when it ended by EXIT or the
// window's close, 1 after a failed script line, 2 when there is no window
// (no display, or a dumpo-pc built without SDL2). Throws BadInvocation.
int runWindow(const Invocation& inv);

// Without --script: a CGA (the default adapter) and a printer on LPT1.
inline constexpr const char* kDefaultWindowScript = "printer lpt1 lpt1.prn\n";

// What a window session runs, read from its command line.
struct WindowPlan {
  SessionOptions options;
  std::string scriptText;
  std::optional<DriveLock> lock;  // one session at a time on a drive
};
// Throws BadInvocation: an option a window session does not take, a
// script that cannot be read, a drive in use. `frontEnd` is the option
// the messages name (--terminal plans its session alike).
WindowPlan planWindow(const Invocation& inv, const std::string& frontEnd = "--window");
// The script's commands; nothing, with the reason in `errors`, when a
// line is bad.
std::optional<std::vector<Command>> windowCommands(const WindowPlan& plan, std::ostream& errors);

}  // namespace host::window
