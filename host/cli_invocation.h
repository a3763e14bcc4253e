// What dumpo-pc was asked to do: its command line read into one record
// (CLI11 does the reading, so --opt=value, --help and errors are alike for
// every option), and the error of a bad invocation.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace host {

// A bad invocation: its message, exit code 2.
class BadInvocation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Invocation {
  std::optional<std::string> script, drive, out, transcript, pins, maxPages, pcTimeLimit, timeLimit;
  std::optional<std::string> paper, dpi;  // --paper, --dpi of --printout
  std::optional<std::string> printoutIn, printoutOut;  // --printout IN OUT
  std::optional<std::string> listingIn, listingOut;    // --printout-listing IN LISTING
  std::optional<std::string> traceCategories, traceFile;
  bool demo = false;
  bool window = false;  // --window: a session at the keyboard
  bool terminal = false;  // --terminal: the same in this terminal
  bool mute = false;
  bool help = false;
  bool version = false;
};

// Throws BadInvocation.
Invocation parseInvocation(int argc, char** argv);
std::string helpText();
std::string versionText();

// "-" for --script, --transcript and the picture of --printout: standard
// input or output.
inline bool isStandardStream(const std::string& file) { return file == "-"; }

}  // namespace host
