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
#include "platform/pc.h"

namespace host {

class PcRunner;

struct SessionOptions {
  std::filesystem::path scriptDir;                // files a script reads are relative to it
  std::filesystem::path outDir;                   // files a session writes
  std::optional<std::filesystem::path> driveDir;  // none: a fresh default drive in outDir
};

class Session {
 public:
  Session(SessionOptions options, std::ostream& transcript);
  ~Session();

  // Runs the commands in order. Returns 0 when all ran, 1 after the first
  // failing command (its line and reason written to `errors`).
  int run(const std::vector<Command>& commands, std::ostream& errors);

 private:
  // A key command that waits for a tick or a count of printer bytes.
  struct Scheduled {
    bool byTick;  // at tick N, else at printer-bytes N
    uint64_t threshold;
    Command keyCommand;
    bool done = false;
  };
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
  void flushPending();
  void emit(const std::string& line);

  SessionOptions options_;
  std::ostream& transcript_;
  pc::PcConfig config_;
  bool adapterGiven_ = false;
  std::unique_ptr<pc::Pc> pc_;
  std::unique_ptr<PcRunner> runner_;
  std::vector<std::string> pending_;  // lines the PC thread produced
  std::vector<Scheduled> scheduled_;
};

}  // namespace host
