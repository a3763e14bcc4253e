// Program commands: running command lines, hooks and interrupts on the PC.
#include "host/output_lines.h"
#include "host/pc_runner.h"
#include "host/session.h"
#include "host/session_args.h"

namespace host {

void Session::programCommand(const Command& c) {
  const std::string& n = c.name;
  pc::Machine& m = pc_->machine();
  if (n == "at") {
    scheduleKeys(c);
  } else if (n == "run") {
    if (c.rest.empty()) throw ScriptError("usage: run COMMAND LINE");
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
  } else if (n == "wait") {
    requireArgs(c, 0, 0, "wait");
    if (runner_->state() == PcRunner::State::Waiting) {
      throw ScriptError("the PC waits for a key that no command will give (" + runner_->waitingActivity() + ")");
    }
  } else if (n == "hook" || n == "unhook") {
    requireArgs(c, 1, 1, "hook N | unhook N");
    uint8_t number = uint8_t(numberArg(c, 0, 255));
    if (n == "hook") {
      onPc(c, [this, number] { pc_->dos().hookInterrupt(number); });
    } else {
      unsigned calls = 0;
      onPc(c, [this, number, &calls] { calls = pc_->dos().unhookInterrupt(number); });
      emit("unhook " + c.args[0].text + ": " + std::to_string(calls) + " calls");
    }
  } else if (n == "int") {
    requireArgs(c, 1, 1, "int N");
    uint8_t number = uint8_t(numberArg(c, 0, 255));
    onPc(c, [&m, number] {
      pc::Regs r;
      m.intr(number, r);
    });
  }
}

}  // namespace host
