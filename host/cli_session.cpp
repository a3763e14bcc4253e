// dumpo-pc's session: the options that build one, the transcript it
// writes, the drive it takes for itself.
#include <cerrno>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <variant>

#include "host/cli_commands.h"
#include "host/default_drive.h"
#include "host/demo.h"
#include "host/drive_lock.h"
#include "host/host_files.h"
#include "host/message_text.h"
#include "host/script.h"
#include "host/session.h"

namespace host {

namespace {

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

}  // namespace

std::string readScriptFile(const std::string& file, SessionOptions& options) {
  std::string text = readInvocationInput(file, kMaxScriptBytes, "script");
  options.scriptDir = std::filesystem::absolute(file).parent_path();
  options.scriptFile = std::filesystem::absolute(file);
  options.scriptName = file;
  return text;
}

void outputOptions(const Invocation& inv, SessionOptions& options) {
  options.outDir = folderArgument(inv.out.value_or("."), "--out");
  if (inv.drive) options.driveDir = folderArgument(*inv.drive, "--drive");
  if (inv.transcript && !isStandardStream(*inv.transcript)) {
    options.transcriptFile = std::filesystem::absolute(*inv.transcript);
    options.transcriptName = "the transcript " + *inv.transcript;
    if (options.scriptFile && isSameFile(*options.scriptFile, *options.transcriptFile)) {
      throw BadInvocation("the transcript " + *inv.transcript + " would overwrite the script");
    }
  } else {
    options.transcriptName = "the transcript (standard output)";
  }
}

DriveLock lockSessionDrive(const SessionOptions& options) {
  try {
    return DriveLock(options.driveDir ? *options.driveDir : defaultDriveFolder(options.outDir));
  } catch (const std::exception& e) {
    throw BadInvocation(e.what());
  }
}

int runSession(Invocation inv) {
  if (inv.pins) throw BadInvocation("--pins belongs to --printout");
  if (inv.maxPages) throw BadInvocation("--max-pages belongs to --printout");
  if (inv.paper) throw BadInvocation("--paper belongs to --printout");
  if (inv.dpi) throw BadInvocation("--dpi belongs to --printout");
  if (inv.demo && inv.script) throw BadInvocation("--demo runs its own script; leave out --script");

  std::string text;
  SessionOptions options;
  options.limits = timeLimits(inv);
  if (inv.demo) {
    text = kDemoScript;
    options.scriptName = "demo";
    options.scriptDir = std::filesystem::current_path();
    if (!inv.out) inv.out = "demo-out";
    if (!inv.transcript) inv.transcript = *inv.out + "/transcript.txt";
  } else if (inv.script && !isStandardStream(*inv.script)) {
    text = readScriptFile(*inv.script, options);
  } else {
    options.scriptName = "(standard input)";
    // No script, or "-": standard input, files it reads relative to here.
    auto bytes = readStandardInput(kMaxScriptBytes);
    if (auto* refusal = std::get_if<FileRefusal>(&bytes)) {
      throw BadInvocation("cannot read the script from standard input: " + refusal->reason);
    }
    text = std::get<std::string>(std::move(bytes));
    options.scriptDir = std::filesystem::current_path();
  }
  if (inv.transcript && isStandardStream(*inv.transcript)) inv.transcript.reset();
  outputOptions(inv, options);
  traceOptions(inv, options);
  DriveLock lock = lockSessionDrive(options);

  ParseResult parsed = parseScriptChecked(text);
  if (parsed.error) {
    std::cerr << Session::messagePlace(options.scriptName, parsed.error->line)
              << printableMessage(parsed.error->reason) << "\n";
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

}  // namespace host
