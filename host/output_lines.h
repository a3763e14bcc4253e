// Turns what programs wrote to standard output and standard error into
// transcript lines: split at line feeds, a carriage return before a line
// feed dropped, other control bytes as <XX>, code page 437 as UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace host {

// "stdout: TEXT" / "stderr: TEXT" lines in the order the lines began.
std::vector<std::string> formatProgramOutput(const std::vector<pc::OutputRecord>& records);

// One byte of the PC's screen or output as UTF-8 (control bytes as <XX>).
std::string showByte(unsigned char b);

}  // namespace host
