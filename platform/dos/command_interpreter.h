// COMMAND.COM: "/C command" runs one command line, without /C it prompts
// until EXIT. Programs by name (.COM, .EXE, .BAT), batch files with @,
// ECHO, REM, PAUSE, GOTO, labels, IF [NOT] EXIST / ERRORLEVEL, CD and EXIT.
// It is an ordinary program: it reaches DOS only through interrupt 21h.
#pragma once

#include "platform/dos/dos.h"

namespace pc::dos {

ProgramInfo commandInterpreterProgram();

}  // namespace pc::dos
