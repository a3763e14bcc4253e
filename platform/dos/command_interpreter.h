// COMMAND.COM: "/C command" runs one command line, without /C it prompts
// until EXIT ("/P": after running \AUTOEXEC.BAT, where there is one).
// Programs by name (.COM, .EXE, .BAT; here, then along PATH),
// batch files with @, ECHO, REM, PAUSE, GOTO, labels, IF [NOT] EXIST /
// ERRORLEVEL, and the internal commands CD, SET, PATH, PROMPT, CLS, VER,
// DIR, TYPE, MODE and EXIT.
// It is an ordinary program: it reaches DOS only through interrupt 21h.
#pragma once

#include "platform/dos/dos.h"

namespace pc::dos {

ProgramInfo commandInterpreterProgram();

}  // namespace pc::dos
