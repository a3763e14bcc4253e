// The DOS lines of the trace: what a program asked of interrupt 21h, in
// a few words, and what the call returned.
#pragma once

#include <string>

#include "platform/machine.h"

namespace pc::dos {

// "3Dh open "AUTOEXEC.BAT" AL=00": the function, its name and the
// arguments that are cheap to show (a file name, a handle, a count).
std::string describeDosCall(Machine& m, const Regs& r);
// "3Dh returns CF=0 AX=0005".
std::string describeDosResult(uint8_t function, const Regs& r);

}  // namespace pc::dos
