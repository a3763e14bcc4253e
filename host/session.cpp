#include "host/session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "driver/builds/driver_builds.h"
#include "host/default_drive.h"
#include "host/host_files.h"
#include "host/message_text.h"
#include "host/pc_runner.h"
#include "host/png_picture_decoder.h"
#include "host/session_args.h"
#include "host/session_command.h"
#include "host/trace_file.h"
#include "platform/programs/show_program.h"
#include "setup/program.h"

namespace host {

Session::Session(SessionOptions options, std::ostream& transcript)
    : options_(std::move(options)), transcript_(transcript), watch_(options_.limits) {
  if (options_.scriptFile) inputs_.push_back(*options_.scriptFile);
  traceCategories_ = options_.traceFromPowerOn;
}

Session::~Session() {
  runner_.reset();  // ends the PC thread before the PC goes away
}

// Each line goes out at once, so a session watched through a pipe, or
// one that is stopped, shows everything up to that point.
void Session::emit(const std::string& line) {
  errno = 0;
  transcript_ << line << '\n';
  transcript_.flush();
  if (!transcript_) {
    int error = errno;
    throw std::runtime_error("cannot write " + options_.transcriptName + ": " +
                             (error ? std::strerror(error) : "the write failed"));
  }
}

void Session::flushPending() {
  std::vector<std::string> lines = std::move(pending_);
  pending_.clear();
  for (const auto& line : lines) emit(line);
}

namespace {

std::string failureOf(const std::exception& e) {
  if (auto* scriptError = dynamic_cast<const ScriptError*>(&e)) return scriptError->reason();
  if (dynamic_cast<const pc::PcFatal*>(&e)) return std::string("the simulated PC stopped: ") + e.what();
  return e.what();
}

}  // namespace

std::optional<std::string> Session::attempt(const Command& c) {
  std::optional<std::string> failure;
  try {
    watch_.checkSignals();
    if (pc_) watch_.arm(pc_->machine().now());
    execute(c);
  } catch (const std::exception& e) {
    failure = failureOf(e);
  }
  // What the PC reported before a failure still belongs in the transcript.
  try {
    flushPending();
    writeTraceOut();
  } catch (const std::exception& e) {
    failure = failure ? *failure + "; " + e.what() : e.what();
  }
  return failure;
}

// After the last command: what still waits, and every output written out.
std::optional<std::string> Session::finish() {
  try {
    if (runner_ && runner_->state() == PcRunner::State::Waiting) {
      emit("still waiting: " + runner_->waitingActivity());
    }
    if (pc_) pc_->printers().flush();
    writeTraceOut();
    // The unwinding of a program still waiting is not part of the session.
    if (pc_) pc_->machine().stopTrace(pc::kAllTraceCategories);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::string Session::messagePlace(const std::string& scriptName, int line) {
  std::string where = line > 0 ? std::to_string(line) + ": " : "at the end of the session: ";
  if (scriptName.empty()) return line > 0 ? "line " + where : where;
  return "dumpo-pc: " + printableMessage(scriptName) + ":" + where;
}

int Session::run(const std::vector<Command>& commands, std::ostream& errors) {
  for (const auto& c : commands) {
    if (auto failure = attempt(c)) {
      errors << messagePlace(options_.scriptName, c.line) << printableMessage(*failure) << '\n';
      return 1;
    }
  }
  if (auto failure = finish()) {
    errors << messagePlace(options_.scriptName, 0) << printableMessage(*failure) << '\n';
    return 1;
  }
  return 0;
}

std::filesystem::path Session::outputFile(const std::string& name, bool isCaptureFile) {
  std::filesystem::path file = fileIn(options_.outDir, name);
  refuseOverwrite(file, name, isCaptureFile);
  if (isCaptureFile) captureFiles_.push_back(file);
  return file;
}

void Session::refuseOverwrite(const std::filesystem::path& file, const std::string& name, bool isCaptureFile) {
  auto clash = [&](const std::filesystem::path& other) { return isSameFile(file, other); };
  if (trace_ && clash(trace_->path())) {
    throw ScriptError("\"" + name + "\" is the session's trace: it would be overwritten");
  }
  if (options_.transcriptFile && clash(*options_.transcriptFile)) {
    throw ScriptError("\"" + name + "\" is the session's transcript: it would be overwritten");
  }
  if (std::any_of(inputs_.begin(), inputs_.end(), clash)) {
    throw ScriptError("\"" + name + "\" is an input of the session: it would be overwritten");
  }
  // Two printers may share one file; a picture may not replace it.
  if (!isCaptureFile && std::any_of(captureFiles_.begin(), captureFiles_.end(), clash)) {
    throw ScriptError("\"" + name + "\" is a printer's file: it would be overwritten");
  }
}

std::string Session::readInput(const std::string& name, size_t maxBytes) {
  std::string bytes = readScriptInput(options_.scriptDir, name, maxBytes);
  inputs_.push_back(fileIn(options_.scriptDir, name));
  return bytes;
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
  if (traceCategories_) startTrace(traceCategories_);
  pc::Dos& dos = pc_->dos();
  dos.registerProgram(dumpo::programFor24H());
  dos.registerProgram(dumpo::programFor24L());
  dos.registerProgram(dumpo::programFor9());
  dos.registerProgram(setup::installProgram());
  dos.registerProgram(pc::programs::showProgram(options_.pictures.usable() ? options_.pictures : pngPictureDecoder()));

  runner_ = std::make_unique<PcRunner>();
  pc::HostHooks hooks;
  hooks.waitForInput = [this] { runner_->waitForInput(); };
  hooks.afterTimerTick = [this] { deliverDue(true, pc_->timer().tickCount()); };
  hooks.timedEventPending = [this] {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.byTick && !s.done; });
  };
  pc_->machine().setHostHooks(hooks);
  watch_.arm(pc_->machine().now());
  pc_->machine().setWatchdog([this](pc::VirtualTime now) { return watch_.check(now); }, 0);
  pc_->printers().setByteHook([this](uint64_t total) {
    deliverDue(false, total);
    return nextPrinterBytesDue();
  });
  pc_->printers().setFirstByteHook([this](pc::PortName port) { noteFirstByte(port); });
  runner_->run([this] { pc_->powerOn(); }, "power-on");
}

// A port's first byte comes from the driver build resident then (or from
// no driver at all): its printer is drawn with that build's pins.
void Session::noteFirstByte(pc::PortName port) {
  for (const auto& block : pc_->dos().memoryChain()) {
    if (block.ownerName.rfind("DUMPO9", 0) == 0 || block.ownerName.rfind("DUMPO24", 0) == 0) {
      pinsAtFirstByte_[port] = block.ownerName.rfind("DUMPO9", 0) == 0 ? 9 : 24;
      return;
    }
  }
}

// Work of the host may run inside a program's key wait: the trace still
// shows what it calls as called by the host.
void Session::onPc(const Command& c, std::function<void()> work) {
  runner_->run(
      [this, work = std::move(work)] {
        pc::Machine::RunningAs host(pc_->machine());
        work();
      },
      c.source);
}

// ---- one command -----------------------------------------------------------

const CommandTable& Session::commands() {
  static const CommandTable table = [] {
    CommandTable rows;
    for (CommandTable (*group)() :
         {&setUpCommands, &screenCommands, &programCommands, &keyCommands, &reportCommands, &traceCommands}) {
      CommandTable part = group();
      rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
  }();
  return table;
}

void Session::execute(const Command& c) {
  const SessionCommand* row = findCommand(c.name);
  if (!row) throw ScriptError("unknown command \"" + c.name + "\"");
  switch (row->kind) {
    case CommandKind::SetUp:
      if (pc_) throw ScriptError(c.name + " is a set-up command: it must come before the PC is switched on");
      break;
    case CommandKind::Anytime:  // a trace before power-on starts with the PC
      break;
    case CommandKind::PowersOn:
      if (!pc_) powerOn();
      break;
    case CommandKind::Key:
      return giveKeys(*row, c);
  }
  requireWordCount(*row, c);
  (this->*row->run)(c);
}

}  // namespace host
