// What a session at the keyboard (--window, --terminal) runs, read from
// its command line: the options, the script's text and the drive's lock.
#pragma once

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/cli_invocation.h"
#include "host/drive_lock.h"
#include "host/script.h"
#include "host/session.h"

namespace host::live {

// Without --script: a CGA (the default adapter) and a printer on LPT1.
inline constexpr const char* kDefaultLiveScript = "printer lpt1 lpt1.prn\n";

struct LivePlan {
  SessionOptions options;
  std::string scriptText;
  std::optional<DriveLock> lock;  // one session at a time on a drive
};
// Throws BadInvocation: an option a session at the keyboard does not take,
// a script that cannot be read, a drive in use. `frontEnd` is the option
// the messages name ("--window", "--terminal").
LivePlan planLive(const Invocation& inv, const std::string& frontEnd);
// Where the transcript goes: the plan's file, opened empty into `file`
// (a BadInvocation when it cannot be written), else `standardOutput`.
std::ostream& openTranscript(const LivePlan& plan, std::ofstream& file, std::ostream& standardOutput);
// The script's commands; nothing, with the reason in `errors`, when a
// line is bad.
std::optional<std::vector<Command>> liveCommands(const LivePlan& plan, std::ostream& errors);

}  // namespace host::live
