#include "host/cli.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "host/demo.h"
#include "host/host_files.h"
#include "host/printout.h"
#include "host/script.h"
#include "host/session.h"

namespace host {

namespace {

const char* const kUsage =
    "usage: dumpo-pc [--script FILE] [--drive DIR] [--out DIR] [--transcript FILE]\n"
    "       dumpo-pc --demo [--out DIR]\n"
    "       dumpo-pc --printout PRINTER-FILE PNG [--pins 24|9]\n"
    "\n"
    "Runs one simulated PC (BIOS, DOS, display adapters, keyboard, speaker,\n"
    "printer ports) from a session script, one command per line, and writes a\n"
    "transcript of what the session reports.\n"
    "\n"
    "  --script FILE      the session script (default: standard input)\n"
    "  --drive DIR        host folder used as drive C:; the programs are put\n"
    "                     into it where missing, nothing else there changes\n"
    "                     (default: a fresh drive in OUT/drive-c)\n"
    "  --out DIR          folder for the files a session writes: printer\n"
    "                     output, save-screen pictures (default: .)\n"
    "  --transcript FILE  write the transcript there (default: standard output)\n"
    "  --demo             run the built-in demo session; its outputs go to\n"
    "                     demo-out/ unless --out is given\n"
    "  --printout IN PNG  draw the page(s) a dot-matrix printer makes of the\n"
    "                     bytes in IN (24 pins, or --pins 9) as a PNG picture\n"
    "  --help             this text\n"
    "\n"
    "Exit code: 0 when every command ran, 1 when a command failed (its line\n"
    "number and the reason on standard error), 2 for a bad invocation.\n"
    "The script commands are described in docs/session-scripts.md.\n";

int badInvocation(const std::string& why) {
  std::cerr << "dumpo-pc: " << why << "\n" << kUsage;
  return 2;
}

int drawPrintout(const std::string& in, const std::string& png, const std::optional<std::string>& pins) {
  PrintoutOptions options;
  if (pins) {
    if (*pins != "24" && *pins != "9") return badInvocation("--pins is 24 or 9");
    options.pins = std::stoi(*pins);
  }
  std::optional<std::string> bytes = readHostFile(in);
  if (!bytes) return badInvocation("cannot read printer file " + in);
  try {
    renderPrintout(*bytes, options, png);
  } catch (const std::exception& e) {
    std::cerr << "dumpo-pc: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int runCli(int argc, char** argv) {
  std::optional<std::string> script, drive, out, transcript, printoutIn, printoutPng, pins;
  bool demo = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::optional<std::string>& slot) -> bool {
      if (i + 1 >= argc) return false;
      slot = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--demo") {
      demo = true;
    } else if (arg == "--printout") {
      if (!value(printoutIn) || !value(printoutPng)) return badInvocation("--printout needs a printer file and a PNG");
    } else if (arg == "--pins") {
      if (!value(pins)) return badInvocation("--pins needs 24 or 9");
    } else if (arg == "--script") {
      if (!value(script)) return badInvocation("--script needs a file");
    } else if (arg == "--drive") {
      if (!value(drive)) return badInvocation("--drive needs a folder");
    } else if (arg == "--out") {
      if (!value(out)) return badInvocation("--out needs a folder");
    } else if (arg == "--transcript") {
      if (!value(transcript)) return badInvocation("--transcript needs a file");
    } else {
      return badInvocation("unknown argument " + arg);
    }
  }
  if (demo && script) return badInvocation("--demo runs its own script; leave out --script");
  if (printoutIn) return drawPrintout(*printoutIn, *printoutPng, pins);
  if (pins) return badInvocation("--pins belongs to --printout");

  std::string text;
  SessionOptions options;
  if (demo) {
    text = kDemoScript;
    options.scriptDir = std::filesystem::current_path();
    if (!out) out = "demo-out";
    if (!transcript) transcript = *out + "/transcript.txt";
    // The printer appends what it receives: start the demo's printer file anew.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(*out) / "lpt1.prn", ignored);
  } else if (script) {
    std::optional<std::string> bytes = readHostFile(*script);
    if (!bytes) return badInvocation("cannot read script " + *script);
    text = std::move(*bytes);
    options.scriptDir = std::filesystem::absolute(*script).parent_path();
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    options.scriptDir = std::filesystem::current_path();
  }
  options.outDir = std::filesystem::absolute(out.value_or("."));
  if (drive) options.driveDir = std::filesystem::absolute(*drive);
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  if (ec) return badInvocation("cannot create output folder " + options.outDir.string());

  ParseResult parsed = parseScriptChecked(text);
  if (parsed.error) {
    std::cerr << "line " << parsed.error->line << ": " << parsed.error->reason << "\n";
    return 1;
  }

  std::ofstream transcriptFile;
  std::ostringstream demoCopy;
  std::ostream* sink = &std::cout;
  if (transcript) {
    transcriptFile.open(*transcript, std::ios::binary | std::ios::trunc);
    if (!transcriptFile) return badInvocation("cannot write transcript " + *transcript);
    sink = demo ? static_cast<std::ostream*>(&demoCopy) : &transcriptFile;
  }
  int rc = 0;
  {
    Session session(options, *sink);
    rc = session.run(parsed.commands, std::cerr);
  }
  if (demo) {
    transcriptFile << demoCopy.str();
    std::cout << demoCopy.str();
    // After a failed line (the error is on standard error) not every file is there.
    if (rc == 0) {
      std::cout << "\ndemo outputs are in " << *out << "/: transcript.txt, lpt1.prn (printer bytes), "
                << "printout.png (what the printer makes of them), screen.png and menu.png (the "
                << "screen before and with the menu)\n";
    }
  }
  return rc;
}

}  // namespace host
