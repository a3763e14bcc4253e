// Program commands: running command lines, hooks and interrupts on the PC.
#include "host/output_lines.h"
#include "host/pc_runner.h"
#include "host/session.h"
#include "host/session_command.h"

namespace host {

CommandTable Session::programCommands() {
  constexpr CommandKind kOnPc = CommandKind::PowersOn;
  return {
      // The rest of the line, not its words, is the command line.
      {"run", "run COMMAND LINE", kOnPc, 0, kAnyWordCount, &Session::runProgram},
      {"wait", "wait", kOnPc, 0, 0, &Session::waitForEnd},
      {"hook", "hook N | unhook N", kOnPc, 1, 1, &Session::hookForeignProgram},
      {"unhook", "hook N | unhook N", kOnPc, 1, 1, &Session::unhookForeignProgram},
      {"int", "int N", kOnPc, 1, 1, &Session::raiseInterrupt},
  };
}

void Session::runProgram(const Command& c) {
  if (c.rest.empty()) throw usageError(c);
  if (runner_->state() == PcRunner::State::Waiting) {
    throw ScriptError("the PC still waits for a key (" + runner_->waitingActivity() + ")");
  }
  std::string line = c.rest;
  onPc(c, [this, line] {
    pc_->dos().takeOutput();
    int code = pc_->dos().runCommandLine(line);
    for (auto& l : formatProgramOutput(pc_->dos().takeOutput())) pending_.push_back(std::move(l));
    pending_.push_back("exit " + std::to_string(code));
  });
}

void Session::waitForEnd(const Command&) {
  if (runner_->state() == PcRunner::State::Waiting) {
    throw ScriptError("the PC waits for a key that no command will give (" + runner_->waitingActivity() + ")");
  }
}

void Session::hookForeignProgram(const Command& c) {
  uint8_t number = uint8_t(numberArg(c, 0, 255));
  onPc(c, [this, number] { pc_->dos().hookInterrupt(number); });
}

void Session::unhookForeignProgram(const Command& c) {
  uint8_t number = uint8_t(numberArg(c, 0, 255));
  unsigned calls = 0;
  onPc(c, [this, number, &calls] { calls = pc_->dos().unhookInterrupt(number); });
  emit("unhook " + c.args[0].text + ": " + std::to_string(calls) + " calls");
}

void Session::raiseInterrupt(const Command& c) {
  uint8_t number = uint8_t(numberArg(c, 0, 255));
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, number] {
    pc::Regs r;
    m.intr(number, r);
  });
}

}  // namespace host
