// Placeholder body until the installation part lands; replaced by the real files.
#include "driver/install/program.h"

namespace dumpo {
pc::ProgramInfo driverProgram(const BuildProfile& profile) {
  return pc::ProgramInfo{std::string(profile.programFile), profile.keptParagraphs,
                         [](pc::Machine&, pc::Regs&) {}, "MZ"};
}
}  // namespace dumpo
