// What dumpo-pc does once its command line is read: a session, or one of
// the printer-file commands. Each throws BadInvocation for a bad one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "host/cli_invocation.h"

namespace host {

struct SessionOptions;
class DriveLock;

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

// What every session takes from its command line, whether run from the
// script alone or at the keyboard. Each throws BadInvocation for a bad one.
//
// --script FILE: its text, read whole; the files it names are found
// beside it.
std::string readScriptFile(const std::string& file, SessionOptions& options);
// --out, --drive and --transcript ("-" or none: standard output); a
// transcript that is the script would overwrite it and is refused.
void outputOptions(const Invocation& inv, SessionOptions& options);
// One session at a time on a drive: the --drive folder, or the fresh
// default drive in the output folder.
DriveLock lockSessionDrive(const SessionOptions& options);

}  // namespace host
