// INSTALL as DOS starts it: DS = ES = its program segment prefix.
#include "setup/program.h"

#include "setup/dum_inst.h"
#include "setup/memory_layout.h"

namespace setup {

namespace {

void installMain(pc::Machine& machine, pc::Regs& regs) {
  SetupState state(machine, regs.ds);
  try {
    // Only the prefix and the image are kept, so that DOS can load the
    // command interpreter for the removal from memory.
    state.dos.resizeOwnBlock(layout::kPrefixParagraphs + layout::kImageParagraphs);
    runSetup(state);
    state.dos.terminate(0);
  } catch (const ProgramEnded&) {
    // DOS was asked to end the program and came back; nothing more runs.
  }
}

}  // namespace

pc::ProgramInfo installProgram() {
  return pc::ProgramInfo{"INSTALL.EXE", layout::kImageParagraphs, installMain,
                         "MZ INSTALL: Einrichtungsprogramm zum Druckertreiber QUARN Dumpo 1.10\r\n"};
}

}  // namespace setup
