// dumpo-pc --printout-listing: a printer file's commands as text, for
// reading and reviewing printer streams without drawing them.
#pragma once

#include <optional>

namespace host {

// The lines --help adds for the option.
extern const char* const kPrintoutListingUsage;

// Writes the listing when the command line asks for one and returns the
// exit code (0, 1 when the listing cannot be written, 2 for a bad
// invocation); nullopt when the command line is about something else.
std::optional<int> runPrintoutListing(int argc, char** argv);

}  // namespace host
