// COMMAND.COM's internal commands that stand on their own, each given the
// text behind its name; each reaches the PC through DOS and BIOS calls.
#pragma once

#include <string_view>

#include "platform/guest/dos_client.h"

namespace pc::dos::shell {

void dirCommand(const guest::DosClient& dos, std::string_view rest);   // shell_dir.cpp
void typeCommand(const guest::DosClient& dos, std::string_view rest);  // shell_type.cpp
void verCommand(const guest::DosClient& dos);                          // shell_type.cpp
void clsCommand(const guest::DosClient& dos);                          // shell_video.cpp
void modeCommand(const guest::DosClient& dos, std::string_view rest);  // shell_video.cpp
// "Weiter mit beliebiger Taste . . ." and a key (shell_type.cpp).
void pauseForKey(const guest::DosClient& dos);

}  // namespace pc::dos::shell
