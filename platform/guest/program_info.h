// What a program is to DOS: a file on drive C: and a native entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/machine.h"
#include "platform/regs.h"

namespace pc {

// A program DOS can start. Its code is native; it talks to the PC only
// through interrupts, ports and memory. On entry DS = ES = its program
// segment prefix, SS:SP its stack. It ends through interrupt 21h function
// 4Ch or 31h (returning from `main` ends it with exit code 0).
struct ProgramInfo {
  std::string fileName;        // upper case 8.3 name, e.g. "DUMPO24H.EXE"
  uint16_t imageParagraphs;    // memory behind the prefix that loading needs
  std::function<void(Machine&, Regs&)> main;
  std::string fileContent;     // bytes of the program file put on the drive
};

}  // namespace pc
