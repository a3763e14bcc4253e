// One session: a script run against one simulated PC.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/script.h"
#include "host/session_limits.h"
#include "platform/pc.h"
#include "platform/trace.h"

namespace host {

class PcRunner;
class TraceFile;

struct SessionOptions {
  std::filesystem::path scriptDir;                // files a script reads are relative to it
  std::filesystem::path outDir;                   // files a session writes
  std::optional<std::filesystem::path> driveDir;  // none: a fresh default drive in outDir
  TimeLimits limits;                              // how long one command may keep the PC
  // The script and the transcript as host files, where they are files: no
  // output of the session may overwrite them.
  std::optional<std::filesystem::path> scriptFile;
  std::optional<std::filesystem::path> transcriptFile;
  std::string transcriptName = "the transcript";  // for a failed write
  // --trace: these categories from power-on, into `traceFile`; without
  // it a `trace on` writes to trace.txt in outDir.
  pc::TraceCategories traceFromPowerOn = 0;
  std::optional<std::filesystem::path> traceFile;
  std::string traceName;  // for a failed write
};

class Session {
 public:
  Session(SessionOptions options, std::ostream& transcript);
  ~Session();

  // Runs the commands in order. Returns 0 when all ran and every output
  // was written, 1 after the first failing command (its line and reason
  // written to `errors`) or a failed write at the end.
  int run(const std::vector<Command>& commands, std::ostream& errors);

 private:
  // A key command that waits for a tick or a count of printer bytes.
  struct Scheduled {
    bool byTick;  // at tick N, else at printer-bytes N
    uint64_t threshold;
    Command keyCommand;
    bool done = false;
  };
  // Runs one command; its failure as the reason, else nothing.
  std::optional<std::string> attempt(const Command& c);
  std::optional<std::string> finish();
  void execute(const Command& c);
  bool setupCommand(const Command& c);
  void powerOn();
  void onPc(const Command& c, std::function<void()> work);
  void keyCommand(const Command& c, bool scheduled);
  void deliverKeys(const Command& c);
  void reportCommand(const Command& c);
  void programCommand(const Command& c);
  void scheduleKeys(const Command& c);
  void screenCommand(const Command& c);
  void writeCells(const Command& c);
  void videoBios(const Command& c, pc::Regs regs, bool onActivePage);
  void traceCommand(const Command& c);
  void startTrace(pc::TraceCategories categories);
  void writeTraceOut();
  void flushPending();
  void emit(const std::string& line);
  // An output file the session is to write: refused when it is the script,
  // the transcript, a printer's file or a file the session read.
  std::filesystem::path outputFile(const std::string& name, bool isCaptureFile = false);
  void refuseOverwrite(const std::filesystem::path& file, const std::string& name, bool isCaptureFile);
  // A file the script reads (see readScriptInput), noted as an input.
  std::string readInput(const std::string& name, size_t maxBytes);

  SessionOptions options_;
  std::ostream& transcript_;
  pc::PcConfig config_;
  bool adapterGiven_ = false;
  std::unique_ptr<pc::Pc> pc_;
  std::unique_ptr<PcRunner> runner_;
  std::vector<std::string> pending_;  // lines the PC thread produced
  std::vector<Scheduled> scheduled_;
  CommandWatch watch_;
  std::vector<std::filesystem::path> inputs_;        // the script and what it read
  std::vector<std::filesystem::path> captureFiles_;  // and the transcript
  std::unique_ptr<TraceFile> trace_;                 // once a trace was started
  pc::TraceCategories traceCategories_ = 0;          // on now, or from power-on
};

}  // namespace host
