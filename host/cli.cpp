#include "host/cli.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <variant>

#include "host/default_drive.h"
#include "host/demo.h"
#include "host/drive_lock.h"
#include "host/host_files.h"
#include "host/message_text.h"
#include "host/printout.h"
#include "host/script.h"
#include "host/session.h"

namespace host {

namespace {

const char* const kUsage =
    "usage: dumpo-pc [--script FILE] [--drive DIR] [--out DIR] [--transcript FILE]\n"
    "                [--pc-time-limit TIME] [--time-limit TIME]\n"
    "                [--trace CATEGORIES FILE]\n"
    "       dumpo-pc --demo [--out DIR]\n"
    "       dumpo-pc --printout PRINTER-FILE PNG [--pins 24|9] [--max-pages N]\n"
    "\n"
    "Runs one simulated PC (BIOS, DOS, display adapters, keyboard, speaker,\n"
    "printer ports) from a session script, one command per line, and writes a\n"
    "transcript of what the session reports.\n"
    "\n"
    "  --script FILE      the session script (default: standard input)\n"
    "  --drive DIR        host folder used as drive C:; the programs are put\n"
    "                     into it where missing, nothing else there changes\n"
    "                     (default: a fresh drive in OUT/drive-c); one\n"
    "                     session at a time may use a drive\n"
    "  --out DIR          folder for the files a session writes: printer\n"
    "                     output, save-screen pictures (default: .)\n"
    "  --transcript FILE  write the transcript there (default: standard output)\n"
    "  --pc-time-limit TIME\n"
    "                     how much PC time one command may take before the\n"
    "                     session ends: the PC did not come back (default 10m)\n"
    "  --time-limit TIME  the same in the host's time (default 5m; none: no bound)\n"
    "                     TIME is seconds (90, 2.5) or 500ms, 90s, 10m, 1h\n"
    "  --trace CATEGORIES FILE\n"
    "                     write a trace of what the PC does to FILE from power-on,\n"
    "                     one line per event in virtual time; CATEGORIES: int\n"
    "                     (interrupt calls), port (in and out), vector (vector\n"
    "                     changes), dos (DOS calls and their results), any of\n"
    "                     them separated by commas, or all; the script command\n"
    "                     trace on|off CATEGORIES writes there too\n"
    "  --demo             run the built-in demo session; its outputs go to\n"
    "                     demo-out/ unless --out is given\n"
    "  --printout IN PNG  draw the page(s) a dot-matrix printer makes of the\n"
    "                     bytes in IN (24 pins, or --pins 9) as a PNG picture,\n"
    "                     at most 20 pages unless --max-pages N\n"
    "  --help             this text\n"
    "\n"
    "Exit code: 0 when every command ran, 1 when a command failed or an output\n"
    "could not be written (the line number and the reason on standard error),\n"
    "2 for a bad invocation. SIGINT and SIGTERM end a session as a failed\n"
    "command does. The script commands are described in docs/session-scripts.md.\n";

// A script is text written by hand or a program: far below this.
constexpr size_t kMaxScriptBytes = 64u << 20;
// A captured printer stream: a graphic print is a few MB.
constexpr size_t kMaxPrinterFileBytes = 1u << 30;

class BadInvocation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Invocation {
  std::optional<std::string> script, drive, out, transcript, printoutIn, printoutOut, pins, maxPages, pcTimeLimit,
      timeLimit, traceCategories, traceFile;
  bool demo = false;
  bool help = false;
};

// An option and its value, with what the value is for the message that
// says it is missing.
struct ValueOption {
  const char* name;
  std::optional<std::string> Invocation::*slot;
  const char* what;
};
constexpr ValueOption kValueOptions[] = {
    {"--script", &Invocation::script, "a file"},
    {"--drive", &Invocation::drive, "a folder"},
    {"--out", &Invocation::out, "a folder"},
    {"--transcript", &Invocation::transcript, "a file"},
    {"--pins", &Invocation::pins, "24 or 9"},
    {"--max-pages", &Invocation::maxPages, "a number of pages"},
    {"--pc-time-limit", &Invocation::pcTimeLimit, "a time"},
    {"--time-limit", &Invocation::timeLimit, "a time"},
};

Invocation parseArguments(int argc, char** argv) {
  Invocation inv;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    auto next = [&](const char* what, const std::string& option) {
      if (inlineValue) return *std::exchange(inlineValue, std::nullopt);
      if (i + 1 >= argc) throw BadInvocation(option + " needs " + what);
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      inv.help = true;
    } else if (arg == "--demo") {
      inv.demo = true;
    } else if (arg == "--printout") {
      inv.printoutIn = next("a printer file and a PNG", arg);
      inv.printoutOut = next("a printer file and a PNG", arg);
    } else if (arg == "--trace") {
      inv.traceCategories = next("categories and a file", arg);
      inv.traceFile = next("categories and a file", arg);
      if (inv.traceFile->empty()) throw BadInvocation("--trace needs categories and a file, not an empty word");
    } else {
      auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                 [&](const ValueOption& o) { return arg == o.name; });
      if (option == std::end(kValueOptions)) throw BadInvocation("unknown argument " + arg);
      inv.*(option->slot) = next(option->what, arg);
      if ((inv.*(option->slot))->empty()) throw BadInvocation(arg + " needs " + option->what + ", not an empty word");
    }
    if (inlineValue) throw BadInvocation(arg + " takes no value");
  }
  if ((inv.printoutIn && inv.printoutIn->empty()) || (inv.printoutOut && inv.printoutOut->empty())) {
    throw BadInvocation("--printout needs a printer file and a PNG, not an empty word");
  }
  return inv;
}

std::string readInput(const std::filesystem::path& file, size_t maxBytes, const char* what) {
  auto bytes = readRegularFile(file, maxBytes);
  if (auto* refusal = std::get_if<FileRefusal>(&bytes)) {
    throw BadInvocation(std::string("cannot read ") + what + " " + file.string() + ": " + refusal->reason);
  }
  return std::get<std::string>(std::move(bytes));
}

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
  if (isSameFile(*inv.printoutIn, *inv.printoutOut)) {
    throw BadInvocation("the picture " + *inv.printoutOut + " would overwrite the printer file it is drawn from");
  }
  std::string bytes = readInput(*inv.printoutIn, kMaxPrinterFileBytes, "printer file");
  try {
    renderPrintout(bytes, options, *inv.printoutOut);
  } catch (const std::exception& e) {
    std::cerr << "dumpo-pc: " << printableMessage(e.what()) << "\n";
    return 1;
  }
  return 0;
}

TimeLimits timeLimits(const Invocation& inv) {
  TimeLimits limits;
  if (inv.pcTimeLimit) {
    auto d = parseDuration(*inv.pcTimeLimit);
    if (!d) throw BadInvocation("--pc-time-limit is a time such as 90, 90s, 10m or 1h, not " + *inv.pcTimeLimit);
    limits.pc = pc::VirtualTime(d->count()) * (pc::kUnitsPerSecond / 1000);
  }
  if (inv.timeLimit == "none") {
    limits.host.reset();
  } else if (inv.timeLimit) {
    limits.host = parseDuration(*inv.timeLimit);
    if (!limits.host) throw BadInvocation("--time-limit is a time such as 90, 90s, 10m or 1h, not " + *inv.timeLimit);
  }
  return limits;
}

// Writes what it is given to two streams (the demo's transcript goes to
// its file and to the terminal); fails when either fails.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::ostream& a, std::ostream& b) : a_(a), b_(b) {}

 protected:
  int overflow(int ch) override {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    a_.put(char(ch));
    b_.put(char(ch));
    return a_ && b_ ? ch : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    a_.write(s, n);
    b_.write(s, n);
    return a_ && b_ ? n : 0;
  }
  int sync() override {
    a_.flush();
    b_.flush();
    return a_ && b_ ? 0 : -1;
  }

 private:
  std::ostream& a_;
  std::ostream& b_;
};

// --trace: the categories from power-on and the file, which may not be the
// script or the transcript.
void traceOptions(const Invocation& inv, SessionOptions& options) {
  if (!inv.traceCategories) return;
  std::optional<pc::TraceCategories> categories = pc::parseTraceCategories(*inv.traceCategories);
  if (!categories) {
    throw BadInvocation("--trace takes categories (" + std::string(pc::kTraceCategoryWords) + "), not " +
                        *inv.traceCategories);
  }
  options.traceFromPowerOn = *categories;
  options.traceFile = std::filesystem::absolute(*inv.traceFile);
  options.traceName = "the trace " + *inv.traceFile;
  if (options.scriptFile && isSameFile(*options.scriptFile, *options.traceFile)) {
    throw BadInvocation("the trace " + *inv.traceFile + " would overwrite the script");
  }
  if (options.transcriptFile && isSameFile(*options.transcriptFile, *options.traceFile)) {
    throw BadInvocation("the trace " + *inv.traceFile + " would overwrite the transcript");
  }
}

std::filesystem::path folderArgument(const std::string& dir, const char* option) {
  std::filesystem::path folder = std::filesystem::absolute(dir);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder)) {
    throw BadInvocation(std::string("cannot use ") + option + " folder " + dir + ": " +
                        (ec ? ec.message() : "it is not a folder"));
  }
  return folder;
}

int runSession(Invocation inv) {
  if (inv.pins) throw BadInvocation("--pins belongs to --printout");
  if (inv.maxPages) throw BadInvocation("--max-pages belongs to --printout");
  if (inv.demo && inv.script) throw BadInvocation("--demo runs its own script; leave out --script");

  std::string text;
  SessionOptions options;
  options.limits = timeLimits(inv);
  if (inv.demo) {
    text = kDemoScript;
    options.scriptDir = std::filesystem::current_path();
    if (!inv.out) inv.out = "demo-out";
    if (!inv.transcript) inv.transcript = *inv.out + "/transcript.txt";
  } else if (inv.script) {
    text = readInput(*inv.script, kMaxScriptBytes, "script");
    options.scriptDir = std::filesystem::absolute(*inv.script).parent_path();
    options.scriptFile = std::filesystem::absolute(*inv.script);
  } else {
    auto bytes = readStandardInput(kMaxScriptBytes);
    if (auto* refusal = std::get_if<FileRefusal>(&bytes)) {
      throw BadInvocation("cannot read the script from standard input: " + refusal->reason);
    }
    text = std::get<std::string>(std::move(bytes));
    options.scriptDir = std::filesystem::current_path();
  }
  options.outDir = folderArgument(inv.out.value_or("."), "--out");
  if (inv.drive) options.driveDir = folderArgument(*inv.drive, "--drive");
  if (inv.transcript) {
    options.transcriptFile = std::filesystem::absolute(*inv.transcript);
    options.transcriptName = "the transcript " + *inv.transcript;
    if (options.scriptFile && isSameFile(*options.scriptFile, *options.transcriptFile)) {
      throw BadInvocation("the transcript " + *inv.transcript + " would overwrite the script");
    }
  } else {
    options.transcriptName = "the transcript (standard output)";
  }
  traceOptions(inv, options);
  // One session at a time on a drive: the --drive folder, or the fresh
  // default drive in the output folder.
  std::optional<DriveLock> lock;
  try {
    lock.emplace(options.driveDir ? *options.driveDir : defaultDriveFolder(options.outDir));
  } catch (const std::exception& e) {
    throw BadInvocation(e.what());
  }

  ParseResult parsed = parseScriptChecked(text);
  if (parsed.error) {
    std::cerr << "line " << parsed.error->line << ": " << printableMessage(parsed.error->reason) << "\n";
    return 1;
  }

  std::ofstream transcriptFile;
  if (inv.transcript) {
    errno = 0;
    transcriptFile.open(*inv.transcript, std::ios::binary | std::ios::trunc);
    if (!transcriptFile) {
      throw BadInvocation("cannot write the transcript " + *inv.transcript + ": " + systemReason());
    }
  }
  TeeBuffer tee(transcriptFile, std::cout);
  std::ostream demoSink(&tee);
  std::ostream& sink = inv.demo ? demoSink : inv.transcript ? static_cast<std::ostream&>(transcriptFile) : std::cout;
  if (inv.demo) options.transcriptName = "the transcript " + *inv.transcript + " or standard output";

  catchStopSignals();
  int rc = 0;
  {
    Session session(options, sink);
    rc = session.run(parsed.commands, std::cerr);
  }
  if (inv.transcript) {
    transcriptFile.close();
    if (!transcriptFile && rc == 0) {
      std::cerr << "dumpo-pc: cannot write the transcript " << *inv.transcript << ": " << systemReason() << "\n";
      return 1;
    }
  }
  // After a failed line (the error is on standard error) not every file is there.
  if (inv.demo && rc == 0) {
    std::cout << "\ndemo outputs are in " << *inv.out << "/: transcript.txt, lpt1.prn (printer bytes), "
              << "printout.png (what the printer makes of them), screen.png and menu.png (the "
              << "screen before and with the menu)\n";
  }
  return rc;
}

}  // namespace

// --printout-listing stands alone on its command line (cli_printout_listing.h).
extern const char* const kPrintoutListingUsage;
std::optional<int> runPrintoutListing(int argc, char** argv);

int runCli(int argc, char** argv) {
  try {
    if (std::optional<int> listed = runPrintoutListing(argc, argv)) return *listed;
    Invocation inv = parseArguments(argc, argv);
    if (inv.help) {
      std::cout << kUsage << kPrintoutListingUsage;
      return 0;
    }
    if (inv.printoutIn) return drawPrintout(inv);
    return runSession(std::move(inv));
  } catch (const BadInvocation& e) {
    std::cerr << "dumpo-pc: " << printableMessage(e.what()) << "\n" << kUsage;
    return 2;
  }
}

int runGuarded(const std::function<int()>& program, std::ostream& errors) {
  try {
    return program();
  } catch (const std::exception& e) {
    errors << "dumpo-pc: " << printableMessage(e.what()) << "\n";
  } catch (...) {
    errors << "dumpo-pc: an unexpected error ended the program\n";
  }
  return 1;
}

}  // namespace host
