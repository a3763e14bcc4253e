#include "host/cli_printout_listing.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "host/host_files.h"
#include "host/message_text.h"
#include "host/printout_listing.h"

namespace host {

namespace {

constexpr std::string_view kOption = "--printout-listing";
// As for --printout: a graphic print is a few MB.
constexpr size_t kMaxPrinterFileBytes = 1u << 30;
constexpr std::string_view kStandardOutput = "-";

const char* const kListingSynopsis = "usage: dumpo-pc --printout-listing PRINTER-FILE LISTING\n";

int badInvocation(const std::string& reason) {
  std::cerr << "dumpo-pc: " << printableMessage(reason) << "\n" << kListingSynopsis;
  return 2;
}

int writeListing(const std::string& in, const std::string& out) {
  if (out != kStandardOutput && isSameFile(in, out)) {
    return badInvocation("the listing " + out + " would overwrite the printer file it is made from");
  }
  auto bytes = readRegularFile(in, kMaxPrinterFileBytes);
  if (auto* refusal = std::get_if<FileRefusal>(&bytes)) {
    return badInvocation("cannot read printer file " + in + ": " + refusal->reason);
  }
  try {
    if (out == kStandardOutput) {
      std::cout << listEscP(std::get<std::string>(bytes)) << std::flush;
      if (!std::cout) throw std::runtime_error("cannot write the listing to standard output: " + systemReason());
    } else {
      writePrintoutListing(std::get<std::string>(bytes), out);
    }
  } catch (const std::exception& e) {
    std::cerr << "dumpo-pc: " << printableMessage(e.what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

const char* const kPrintoutListingUsage =
    "\n"
    "  dumpo-pc --printout-listing PRINTER-FILE LISTING\n"
    "                     writes the printer file's commands as text (LISTING,\n"
    "                     or - for standard output): one command or text run a\n"
    "                     line, bit images as their header and a crc32 of their\n"
    "                     columns; the session tests keep one beside each\n"
    "                     printer-stream golden\n";

std::optional<int> runPrintoutListing(int argc, char** argv) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) asked = asked || argv[i] == kOption;
  if (!asked) return std::nullopt;
  if (argv[1] != kOption) return badInvocation("--printout-listing stands first and alone, with its two files");
  if (argc != 4) return badInvocation("--printout-listing needs a printer file and a listing file, nothing else");
  const std::string in = argv[2], out = argv[3];
  if (in.empty() || out.empty()) return badInvocation("--printout-listing needs a printer file and a listing file, not an empty word");
  return writeListing(in, out);
}

}  // namespace host
