// Placeholder body until INSTALL lands; replaced by the real files.
#include "setup/program.h"

namespace setup {
pc::ProgramInfo installProgram() {
  return pc::ProgramInfo{"INSTALL.EXE", 0x400, [](pc::Machine&, pc::Regs&) {}, "MZ"};
}
}  // namespace setup
