// The driver program as DOS starts it: the loader's copy of the image,
// then the start-up.
#include "driver/install/program.h"

#include "driver/install/startup.h"
#include "driver/job/image.h"

namespace dumpo {

namespace {

void runDriver(const BuildProfile& profile, pc::Machine& m, pc::Regs& regs) {
  uint16_t psp = regs.ds;
  DriverContext ctx = loadDriverImage(m, profile, psp);
  ImageSegments segments = imageSegments(profile, psp);
  pc::guest::DosClient dos(m, segments.startup, regs);
  InstallContext ic{ctx, dos, psp, {}};
  startUp(ic);
}

}  // namespace

pc::ProgramInfo driverProgram(const BuildProfile& profile) {
  uint16_t image = uint16_t(profile.codeParagraphs + profile.dataParagraphs + profile.stackParagraphs +
                            profile.startupParagraphs);
  const BuildProfile* p = &profile;
  return pc::ProgramInfo{std::string(profile.programFile), image,
                         [p](pc::Machine& m, pc::Regs& regs) { runDriver(*p, m, regs); }, "MZ"};
}

}  // namespace dumpo
