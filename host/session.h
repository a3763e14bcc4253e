// One session: a script run against one simulated PC.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/script.h"
#include "host/session_command.h"
#include "host/session_limits.h"
#include "platform/pc.h"
#include "platform/programs/picture_decoder.h"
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
  // How messages name the script ("dumpo-pc: NAME:LINE: reason"); empty:
  // "line LINE: reason".
  std::string scriptName;
  // --trace: these categories from power-on, into `traceFile`; without
  // it a `trace on` writes to trace.txt in outDir.
  pc::TraceCategories traceFromPowerOn = 0;
  std::optional<std::filesystem::path> traceFile;
  std::string traceName;  // for a failed write
  // What SHOW and load-image decode pictures with; libpng's when unusable
  // (the browser page brings the pictures its browser decoded).
  pc::programs::PictureDecoder pictures;
};

class Session {
 public:
  Session(SessionOptions options, std::ostream& transcript);
  ~Session();

  // Runs the commands in order. Returns 0 when all ran and every output
  // was written, 1 after the first failing command (its line and reason
  // written to `errors`) or a failed write at the end.
  int run(const std::vector<Command>& commands, std::ostream& errors);
  // Where a message of line `line` (0: the whole session) begins.
  static std::string messagePlace(const std::string& scriptName, int line);

  // Every command a script may give: each group's rows in turn.
  static const CommandTable& commands();

  // For a live front end once the commands have run: the PC (switched on
  // here when no command did), its runner and the set-up it was built from.
  pc::Pc& livePc() {
    if (!pc_) powerOn();
    return *pc_;
  }
  PcRunner& liveRunner() { return *runner_; }
  const pc::PcConfig& liveConfig() const { return config_; }
  // The head its printer's paper is drawn for, as save-printout draws it.
  int livePrinterPins(pc::PortName port) const { return printerPinsOf(port); }

 private:
  // A key command that waits for a tick or a count of printer bytes.
  struct Scheduled {
    bool byTick;  // at tick N, else at printer-bytes N
    uint64_t threshold;
    const SessionCommand* row;  // the key command's
    Command keyCommand;
    bool done = false;
  };
  // Runs one command; its failure as the reason, else nothing.
  std::optional<std::string> attempt(const Command& c);
  std::optional<std::string> finish();
  void execute(const Command& c);
  void powerOn();
  void onPc(const Command& c, std::function<void()> work);

  // Each group's rows of the command table, from the file of its handlers.
  static CommandTable setUpCommands();
  static CommandTable screenCommands();
  static CommandTable programCommands();
  static CommandTable keyCommands();
  static CommandTable reportCommands();
  static CommandTable traceCommands();

  // Set-up (session_setup.cpp).
  void addAdapter(const Command& c);
  void setEgaMemory(const Command& c);
  void setEgaSaveArea(const Command& c);
  void attachPrinter(const Command& c);
  void setClock(const Command& c);

  // Screen and hardware (session_screen.cpp).
  void setMode(const Command& c);
  void selectDisplay(const Command& c);
  void selectPage(const Command& c);
  void setCursor(const Command& c);
  void writeText(const Command& c);
  void fillPage(const Command& c);
  void loadCells(const Command& c);
  void writePixel(const Command& c);
  void loadImage(const Command& c);
  void switchHercules(const Command& c);
  void pokeBytes(const Command& c);
  void writePort(const Command& c);
  void readPort(const Command& c);
  void setPalette(const Command& c);
  void videoBios(const Command& c, pc::Regs regs, bool onActivePage);
  void putCells(const Command& c, std::string cells, unsigned startCell);

  // Programs (session_programs.cpp).
  void runProgram(const Command& c);
  void waitForEnd(const Command& c);
  void hookForeignProgram(const Command& c);
  void unhookForeignProgram(const Command& c);
  void raiseInterrupt(const Command& c);

  // Keys (session_keys.cpp): given to the keyboard now, or when due.
  void giveKeys(const SessionCommand& row, const Command& c);
  void deliverDue(bool byTick, uint64_t reached);
  uint64_t nextPrinterBytesDue() const;  // UINT64_MAX when none is scheduled
  void deliverKeys(const Command& c);
  void pressKey(const Command& c);
  void typeText(const Command& c);
  void holdModifiers(const Command& c);
  void releaseModifiers(const Command& c);
  void typeOnKeypad(const Command& c);
  void scheduleKeys(const Command& c);

  // Reports (session_reports.cpp).
  void reportTones(const Command& c);
  void reportPrinted(const Command& c);
  void reportScreen(const Command& c);
  void saveScreen(const Command& c);
  void savePrintout(const Command& c);
  void saveTones(const Command& c);
  void reportStatus(const Command& c);
  void reportMemory(const Command& c);
  void reportVectors(const Command& c);
  void reportPeek(const Command& c);

  // Trace (session_trace.cpp).
  void traceCommand(const Command& c);
  void startTrace(pc::TraceCategories categories);
  void writeTraceOut();

  // What the session writes and reads.
  void flushPending();
  void emit(const std::string& line);
  // An output file the session is to write: refused when it is the script,
  // the transcript, a printer's file or a file the session read.
  std::filesystem::path outputFile(const std::string& name, bool isCaptureFile = false);
  void refuseOverwrite(const std::filesystem::path& file, const std::string& name, bool isCaptureFile);
  // A file the script reads (see readScriptInput), noted as an input.
  std::string readInput(const std::string& name, size_t maxBytes);
  // The pins of the printer on `port`, for drawing its paper.
  int printerPinsOf(pc::PortName port) const;
  void noteFirstByte(pc::PortName port);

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
  std::map<pc::PortName, int> printerPins_;          // printer PORT FILE 9-pin|24-pin
  std::map<pc::PortName, int> pinsAtFirstByte_;      // of the driver build loaded then
};

}  // namespace host
