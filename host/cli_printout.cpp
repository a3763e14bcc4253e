// dumpo-pc's printer-file commands: the picture of the paper, and the
// listing of the commands.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <variant>

#include "host/cli_commands.h"
#include "host/host_files.h"
#include "host/message_text.h"
#include "host/printout.h"
#include "host/printout_listing.h"
#include "host/printout_paper.h"
#include "host/script.h"

namespace host {

namespace {

// A captured printer stream: a graphic print is a few MB.
constexpr size_t kMaxPrinterFileBytes = 1u << 30;

// Renders all pages into one picture file of its own, then copies it to
// standard output.
void renderToStandardOutput(const std::string& bytes, const PrintoutOptions& options) {
  std::filesystem::path temporary =
      std::filesystem::temp_directory_path() / ("dumpo-pc-printout-" + std::to_string(::getpid()) + ".png");
  renderPrintoutPicture(bytes, options, temporary);
  std::optional<std::string> picture = readHostFile(temporary);
  std::filesystem::remove(temporary);
  if (!picture) throw std::runtime_error("cannot read back the picture " + temporary.string());
  std::cout << *picture << std::flush;
  if (!std::cout) throw std::runtime_error("cannot write the picture to standard output: " + systemReason());
}

// Whether `in` is the name of a page of the printout `out` (OUT-N.EXT).
bool printoutOverwritesItsInput(const std::string& in, const std::string& out) {
  const std::filesystem::path input(in), output(out);
  const std::string stem = input.stem().string(), prefix = output.stem().string() + "-";
  if (stem.rfind(prefix, 0) != 0 || stem.size() == prefix.size() || stem.size() - prefix.size() > 6) return false;
  std::optional<uint64_t> page = parseNumber(stem.substr(prefix.size()));
  return page && *page > 0 && isSameFile(input, printoutPageFile(output, int(*page)));
}

}  // namespace

int drawPrintout(const Invocation& inv) {
  PrintoutOptions options;
  if (inv.pins) {
    if (*inv.pins != "24" && *inv.pins != "9") throw BadInvocation("--pins is 24 or 9");
    options.pins = std::stoi(*inv.pins);
  }
  if (inv.maxPages) {
    std::optional<uint64_t> pages = parseNumber(*inv.maxPages);
    if (!pages || *pages == 0 || *pages > 100000) throw BadInvocation("--max-pages is a number from 1 to 100000");
    options.maxPages = int(*pages);
  }
  if (inv.paper) {
    if (!paperFormat(*inv.paper)) throw BadInvocation("--paper is " + paperNames());
    options.paper = *inv.paper;
  }
  if (inv.dpi) {
    std::optional<uint64_t> dpi = parseNumber(*inv.dpi);
    if (!dpi || *dpi > 720 || !isPrintoutResolution(int(*dpi))) {
      throw BadInvocation("--dpi is " + printoutResolutions());
    }
    options.dpi = int(*dpi);
  }
  if (!isStandardStream(*inv.printoutOut) && isSameFile(*inv.printoutIn, *inv.printoutOut)) {
    throw BadInvocation("the picture " + *inv.printoutOut + " would overwrite the printer file it is drawn from");
  }
  if (!isStandardStream(*inv.printoutOut) && printoutOverwritesItsInput(*inv.printoutIn, *inv.printoutOut)) {
    throw BadInvocation("a page of " + *inv.printoutOut + " would overwrite the printer file it is drawn from");
  }
  std::string bytes = readInvocationInput(*inv.printoutIn, kMaxPrinterFileBytes, "printer file");
  try {
    if (isStandardStream(*inv.printoutOut)) {
      renderToStandardOutput(bytes, options);
    } else {
      renderPrintout(bytes, options, *inv.printoutOut);
    }
  } catch (const std::exception& e) {
    std::cerr << "dumpo-pc: " << printableMessage(e.what()) << "\n";
    return 1;
  }
  return 0;
}


int writeListing(const Invocation& inv) {
  const std::string& in = *inv.listingIn;
  const std::string& out = *inv.listingOut;
  if (!isStandardStream(out) && isSameFile(in, out)) {
    throw BadInvocation("the listing " + out + " would overwrite the printer file it is made from");
  }
  std::string bytes = readInvocationInput(in, kMaxPrinterFileBytes, "printer file");
  try {
    if (isStandardStream(out)) {
      std::cout << listEscP(bytes) << std::flush;
      if (!std::cout) throw std::runtime_error("cannot write the listing to standard output: " + systemReason());
    } else {
      writePrintoutListing(bytes, out);
    }
  } catch (const std::exception& e) {
    std::cerr << "dumpo-pc: " << printableMessage(e.what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace host
