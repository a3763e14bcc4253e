// How long one session command may keep the PC: a bound in virtual time
// and one in host time, and the stop signals (SIGINT, SIGTERM, SIGHUP). A PC can
// hang for ever as a real one can; the host must not hang with it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace host {

struct TimeLimits {
  // Ten minutes of PC time: far beyond the longest print of any screen.
  pc::VirtualTime pc = 600 * pc::kUnitsPerSecond;
  // Five minutes of the host's time: a PC that keeps itself busy without
  // its clock running fast (a batch file that loops) is stopped too.
  std::optional<std::chrono::milliseconds> host = std::chrono::minutes(5);
};

// A duration as written on the command line: seconds ("90", "2.5"), or
// with a unit ("90s", "10m", "1h", "500ms"). Nothing when it is not one.
std::optional<std::chrono::milliseconds> parseDuration(std::string_view text);
// "10 minutes", "90 seconds", "2.5 seconds", "500 milliseconds".
std::string describeDuration(std::chrono::milliseconds d);

// SIGINT, SIGTERM and SIGHUP no longer end the process at once: they are noted,
// and the session ends at its next check with a message.
void catchStopSignals();
// The stop signal noted so far (0: none).
int stopSignalSeen();

// Watches the commands of one session: armed at each command's start,
// consulted by the machine as virtual time passes.
class CommandWatch {
 public:
  explicit CommandWatch(TimeLimits limits) : limits_(limits) {}

  void arm(pc::VirtualTime now);
  // For Machine::setWatchdog: throws pc::PcTimeLimit when a bound is
  // passed or a stop signal came; else the next virtual time to ask again.
  pc::VirtualTime check(pc::VirtualTime now) const;
  // Between commands: the stop signal as a thrown pc::PcTimeLimit.
  void checkSignals() const;

 private:
  TimeLimits limits_;
  pc::VirtualTime pcDeadline_ = 0;
  std::chrono::steady_clock::time_point hostDeadline_{};
};

}  // namespace host
