#include "host/session.h"

#include <algorithm>

#include "driver/builds/driver_builds.h"
#include "host/default_drive.h"
#include "host/key_commands.h"
#include "host/pc_runner.h"
#include "setup/program.h"

namespace host {

Session::Session(SessionOptions options, std::ostream& transcript)
    : options_(std::move(options)), transcript_(transcript) {}

Session::~Session() {
  runner_.reset();  // ends the PC thread before the PC goes away
}

void Session::emit(const std::string& line) { transcript_ << line << '\n'; }

void Session::flushPending() {
  for (const auto& line : pending_) emit(line);
  pending_.clear();
}

int Session::run(const std::vector<Command>& commands, std::ostream& errors) {
  for (const auto& c : commands) {
    try {
      execute(c);
      flushPending();
    } catch (const ScriptError& e) {
      flushPending();
      errors << "line " << c.line << ": " << e.what() << '\n';
      return 1;
    } catch (const pc::PcFatal& e) {
      flushPending();
      errors << "line " << c.line << ": the simulated PC stopped: " << e.what() << '\n';
      return 1;
    } catch (const std::exception& e) {
      flushPending();
      errors << "line " << c.line << ": " << e.what() << '\n';
      return 1;
    }
  }
  if (runner_ && runner_->state() == PcRunner::State::Waiting) {
    emit("still waiting: " + runner_->waitingActivity());
  }
  transcript_.flush();
  return 0;
}

void Session::powerOn() {
  if (!adapterGiven_) config_.video.adapters.push_back(pc::AdapterKind::Cga);
  if (options_.driveDir) {
    std::filesystem::create_directories(*options_.driveDir);
    config_.driveRoot = *options_.driveDir;
  } else {
    config_.driveRoot = layOutDefaultDrive(options_.outDir);
  }
  pc_ = std::make_unique<pc::Pc>(config_);
  pc::Dos& dos = pc_->dos();
  dos.registerProgram(dumpo::programFor24H());
  dos.registerProgram(dumpo::programFor24L());
  dos.registerProgram(dumpo::programFor9());
  dos.registerProgram(setup::installProgram());

  runner_ = std::make_unique<PcRunner>();
  pc::HostHooks hooks;
  hooks.waitForInput = [this] { runner_->waitForInput(); };
  hooks.afterTimerTick = [this] {
    uint32_t ticks = pc_->timer().tickCount();
    for (auto& s : scheduled_) {
      if (s.byTick && !s.done && ticks >= s.threshold) {
        s.done = true;
        keyCommand(s.keyCommand, true);
      }
    }
  };
  hooks.timedEventPending = [this] {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.byTick && !s.done; });
  };
  pc_->machine().setHostHooks(hooks);
  pc_->printers().setByteHook([this](uint64_t total) {
    for (auto& s : scheduled_) {
      if (!s.byTick && !s.done && total >= s.threshold) {
        s.done = true;
        keyCommand(s.keyCommand, true);
      }
    }
  });
  runner_->run([this] { pc_->powerOn(); }, "power-on");
}

void Session::onPc(const Command& c, std::function<void()> work) { runner_->run(std::move(work), c.source); }

// ---- one command -----------------------------------------------------------

namespace {

const char* const kReportCommands[] = {"tones", "printed", "screen", "save-screen", "save-printout",
                                       "status", "memory", "vectors", "peek"};
const char* const kProgramCommands[] = {"run", "wait", "hook", "unhook", "int", "at"};
const char* const kScreenCommands[] = {"mode", "display", "page", "cursor", "text", "fill", "load-cells", "pixel",
                                       "load-image", "hercules", "poke", "out", "in", "palette"};

template <size_t N>
bool isOneOf(const std::string& name, const char* const (&names)[N]) {
  return std::find_if(std::begin(names), std::end(names), [&](const char* k) { return name == k; }) != std::end(names);
}

}  // namespace

void Session::execute(const Command& c) {
  if (setupCommand(c)) return;
  const std::string& n = c.name;
  bool known = isOneOf(n, kReportCommands) || isOneOf(n, kProgramCommands) || isOneOf(n, kScreenCommands) ||
               isKeyCommandName(n);
  if (!known) throw ScriptError("unknown command \"" + n + "\"");
  if (isKeyCommandName(n)) checkKeyCommand(c);
  if (!pc_) powerOn();

  if (isOneOf(n, kReportCommands)) {
    reportCommand(c);
  } else if (isKeyCommandName(n)) {
    keyCommand(c, false);
  } else if (isOneOf(n, kProgramCommands)) {
    programCommand(c);
  } else {
    screenCommand(c);
  }
}

}  // namespace host
