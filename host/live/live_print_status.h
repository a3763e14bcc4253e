// The last print-screen's outcome, as the BIOS print-screen status byte
// (0040:0100) tells it: 1 while a print runs, then 0 (printed) or FFh
// (failed, or left by Esc). A byte of 0 before any print is "none yet".
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace host::live {

class PrintStatusWatch {
 public:
  // The status byte read now: "none yet", "running", "done", "failed or
  // cancelled".
  std::string update(uint8_t statusByte);
  // The same, read from the BIOS data area between hand-offs.
  std::string update(pc::Machine& machine);

 private:
  bool seen_ = false;  // the byte was other than 0 once
};

}  // namespace host::live
