// What dumpo-pc does once its command line is read: a session, or one of
// the printer-file commands. Each throws BadInvocation for a bad one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "host/cli_invocation.h"

namespace host {

int runSession(Invocation inv);
int drawPrintout(const Invocation& inv);
int writeListing(const Invocation& inv);

// A script is text written by hand or a program: far below this.
constexpr size_t kMaxScriptBytes = 64u << 20;

// An input file of the command line, read whole: a BadInvocation naming
// `what` when it cannot be read.
std::string readInvocationInput(const std::filesystem::path& file, size_t maxBytes, const char* what);
// A folder of the command line (--out, --drive), made where missing: a
// BadInvocation naming `option` when it cannot be one.
std::filesystem::path folderArgument(const std::string& dir, const char* option);

}  // namespace host
