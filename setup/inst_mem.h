// Starting a program from INSTALL: the command interpreter "\COMMAND.COM"
// with "/C" and a command, and the messages for a start that failed.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/guest/dos_client.h"
#include "setup/textaus.h"

namespace setup {

class InstMem {
 public:
  explicit InstMem(pc::guest::DosClient& dos) : dos_(dos) {}

  // 0 when the program ran, else the DOS error code. The command must fit
  // the 128-byte tail: count byte, "/C ", the command and a CR.
  uint16_t runCommand(std::string_view command);

 private:
  pc::guest::DosClient& dos_;
};

// The message for a failed program start (code not 0).
std::string_view execErrorMessage(uint16_t code);

// INSTALL's exit code after a failed program start: the DOS error code, so
// a batch file can tell the causes apart (FFh if its low byte is 0).
uint8_t execErrorExitCode(uint16_t code);

// Thrown once INSTALL has asked DOS to end it, so that nothing of the
// program runs on even where the end request comes back.
struct ProgramEnded {};

// 0 does nothing. Otherwise the message at the cursor, and INSTALL ends at
// once: no video mode set back, no DUMINS.BAT tail written.
void showExecError(Textaus& screen, pc::guest::DosClient& dos, uint16_t code);

}  // namespace setup
