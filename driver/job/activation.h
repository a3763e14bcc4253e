// The two interrupt handlers of the resident copy and the activation body
// they share.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

// Puts the print-screen and keyboard handlers of the copy whose code
// segment is `codeSeg` at their entries (profile.printScreenEntry and
// profile.keyboardEntry). They hold only the code segment and the
// profile; everything else is read from memory when they run.
void registerHandlers(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg);

// Interrupt 5: starts a job unless one runs.
void printScreenHandler(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg, pc::Regs& regs);
// Interrupt 9: chains to the handler of installation time, then starts a
// job when both Shift keys are down.
void keyboardHandler(pc::Machine& m, const BuildProfile& profile, uint16_t codeSeg, pc::Regs& regs);
// Keyboard swap, BIOS print-screen status byte and one print job.
void activationBody(const DriverContext& ctx);

}  // namespace dumpo
