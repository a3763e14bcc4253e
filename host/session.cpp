#include "host/session.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "driver/builds/driver_builds.h"
#include "host/default_drive.h"
#include "host/host_files.h"
#include "host/output_lines.h"
#include "host/pc_runner.h"
#include "host/printout.h"
#include "platform/hex.h"
#include "setup/program.h"

namespace host {

namespace {

using pc::hex2;
using pc::hex4;

void requireArgs(const Command& c, size_t least, size_t most, const char* usage) {
  if (c.args.size() < least || c.args.size() > most) {
    throw ScriptError(std::string("usage: ") + usage);
  }
}

const std::map<std::string, pc::AdapterKind>& adapterNames() {
  static const std::map<std::string, pc::AdapterKind> names{
      {"mda", pc::AdapterKind::Mda},           {"hgc", pc::AdapterKind::Hgc},
      {"hgc+", pc::AdapterKind::HgcPlus},      {"cga", pc::AdapterKind::Cga},
      {"ega-mono", pc::AdapterKind::EgaMono},  {"ega-color", pc::AdapterKind::EgaColor},
      {"ega-64", pc::AdapterKind::Ega64}};
  return names;
}

bool isMonochrome(pc::AdapterKind k) {
  return k == pc::AdapterKind::Mda || k == pc::AdapterKind::Hgc || k == pc::AdapterKind::HgcPlus ||
         k == pc::AdapterKind::EgaMono;
}

bool isEga(pc::AdapterKind k) {
  return k == pc::AdapterKind::EgaMono || k == pc::AdapterKind::EgaColor || k == pc::AdapterKind::Ega64;
}

const std::map<std::string, pc::PortName>& portNames() {
  static const std::map<std::string, pc::PortName> names{{"lpt1", pc::PortName::Lpt1},
                                                          {"lpt2", pc::PortName::Lpt2},
                                                          {"lpt3", pc::PortName::Lpt3},
                                                          {"com1", pc::PortName::Com1},
                                                          {"com2", pc::PortName::Com2}};
  return names;
}

pc::PortName portArg(const Command& c, size_t index) {
  std::string name = c.args.at(index).text;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  auto it = portNames().find(name);
  if (it == portNames().end()) throw ScriptError("unknown port \"" + c.args[index].text + "\" (lpt1..lpt3, com1, com2)");
  return it->second;
}

// A file the script names: relative to the script's folder (reading) or
// to the output folder (writing); it may not climb out of that folder.
std::filesystem::path fileIn(const std::filesystem::path& dir, const std::string& name) {
  std::filesystem::path p(name);
  if (name.empty()) throw ScriptError("a file name is missing");
  if (p.is_absolute() || p.has_root_name()) {
    throw ScriptError("file name \"" + name + "\" must be relative to its folder");
  }
  for (const auto& part : p) {
    if (part == "..") throw ScriptError("file name \"" + name + "\" climbs out of its folder");
  }
  return dir / p;
}

std::string readWholeFile(const std::filesystem::path& file) {
  std::optional<std::string> bytes = readHostFile(file);
  if (!bytes) throw ScriptError("cannot read file " + file.string());
  return *bytes;
}

// "shift+a" -> {"shift", "a"}; "+" and "shift++" name the plus key.
std::vector<std::string> splitKeyNames(const std::string& word) {
  if (word == "+") return {"+"};
  std::string body = word;
  bool plusKey = false;
  if (body.size() >= 2 && body.ends_with("++")) {
    body.resize(body.size() - 2);
    plusKey = true;
  }
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    size_t plus = body.find('+', start);
    names.push_back(body.substr(start, plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  if (plusKey) names.push_back("+");
  return names;
}

bool isKeyCommandName(const std::string& n) {
  return n == "key" || n == "type" || n == "hold" || n == "release" || n == "alt-keypad";
}

}  // namespace

struct Session::Scheduled {
  bool byTick;           // at tick N, else at printer-bytes N
  uint64_t threshold;
  Command keyCommand;
  bool done = false;
};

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

// ---- machine set-up ---------------------------------------------------

bool Session::setupCommand(const Command& c) {
  const std::string& n = c.name;
  if (n != "adapter" && n != "ega-memory" && n != "ega-save-area" && n != "printer" && n != "clock") return false;
  if (pc_) throw ScriptError(n + " is a set-up command: it must come before the PC is switched on");
  if (n == "adapter") {
    requireArgs(c, 1, 1, "adapter mda|hgc|hgc+|cga|ega-mono|ega-color|ega-64");
    auto it = adapterNames().find(c.args[0].text);
    if (it == adapterNames().end()) throw ScriptError("unknown adapter \"" + c.args[0].text + "\"");
    for (auto have : config_.video.adapters) {
      if (isMonochrome(have) == isMonochrome(it->second)) {
        throw ScriptError(std::string("a ") + (isMonochrome(have) ? "monochrome" : "colour") +
                          " display is already installed");
      }
      if (isEga(have) && isEga(it->second)) throw ScriptError("an EGA is already installed");
    }
    config_.video.adapters.push_back(it->second);
    adapterGiven_ = true;
  } else if (n == "ega-memory") {
    requireArgs(c, 1, 1, "ega-memory 64|128|256");
    uint64_t kb = numberArg(c, 0, 256);
    if (kb != 64 && kb != 128 && kb != 256) throw ScriptError("EGA memory is 64, 128 or 256 KB");
    config_.video.egaMemoryKb = int(kb);
  } else if (n == "ega-save-area") {
    requireArgs(c, 1, 1, "ega-save-area none|bios");
    if (c.args[0].text != "none" && c.args[0].text != "bios") throw ScriptError("usage: ega-save-area none|bios");
    config_.video.egaBiosSaveArea = c.args[0].text == "bios";
  } else if (n == "printer") {
    if (c.args.size() < 2) throw ScriptError("usage: printer PORT FILE [timeout-after N] [offline]");
    pc::PrinterAttachment a;
    a.port = portArg(c, 0);
    for (const auto& p : config_.printers) {
      if (p.port == a.port) throw ScriptError("port " + c.args[0].text + " has a device already");
    }
    a.file = fileIn(options_.outDir, c.args[1].text);
    for (size_t i = 2; i < c.args.size(); ++i) {
      if (c.args[i].text == "offline") {
        a.offline = true;
      } else if (c.args[i].text == "timeout-after") {
        a.timeoutAfter = numberArg(c, ++i, UINT32_MAX);
      } else {
        throw ScriptError("unknown printer option \"" + c.args[i].text + "\"");
      }
    }
    config_.printers.push_back(a);
  } else if (n == "clock") {
    requireArgs(c, 1, 1, "clock TICKS");
    config_.startTicks = uint32_t(numberArg(c, 0, 0x1800AF));
  }
  return true;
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

// ---- running things on the PC -------------------------------------------

void Session::onPc(const Command& c, std::function<void()> work) { runner_->run(std::move(work), c.source); }

void Session::deliverKeys(const Command& c) {
  if (runner_->state() == PcRunner::State::Waiting) {
    runner_->resume();
    return;
  }
  onPc(c, [this] {
    pc::Machine& m = pc_->machine();
    // Between commands a key goes straight through the keyboard interrupt.
    for (int guard = 0; guard < 100000 && pc_->keyboard().hasPending(); ++guard) {
      m.sti();
      m.wakeIrqSources();
      m.interruptWindow();
      m.letPendingInputArrive();
    }
  });
}

void Session::keyCommand(const Command& c, bool scheduled) {
  pc::Keyboard& kb = pc_->keyboard();
  if (c.name == "key") {
    requireArgs(c, 1, 1, "key NAME[+NAME...]");
    kb.pressKey(splitKeyNames(c.args[0].text));
  } else if (c.name == "type") {
    requireArgs(c, 1, 1, "type \"TEXT\"");
    for (unsigned char ch : toCp437(c.args[0])) {
      if (!kb.typeCharacter(ch)) throw ScriptError("no key types the character \"" + showByte(ch) + "\"");
    }
  } else if (c.name == "hold" || c.name == "release") {
    if (c.args.empty()) throw ScriptError("usage: " + c.name + " NAME...");
    for (const auto& w : c.args) {
      if (c.name == "hold") {
        kb.hold(w.text);
      } else {
        kb.release(w.text);
      }
    }
  } else if (c.name == "alt-keypad") {
    requireArgs(c, 1, 1, "alt-keypad N");
    kb.altKeypad(unsigned(numberArg(c, 0, 255)));
  }
  if (scheduled) {
    pc_->machine().wakeIrqSources();
  } else {
    deliverKeys(c);
  }
}

// Checks a key command's words before it runs (or is scheduled).
static void checkKeyCommand(const Command& c) {
  if (c.name == "key") {
    requireArgs(c, 1, 1, "key NAME[+NAME...]");
    auto names = splitKeyNames(c.args[0].text);
    for (size_t i = 0; i < names.size(); ++i) {
      bool last = i + 1 == names.size();
      bool ok = last ? pc::Keyboard::isKeyName(names[i]) || pc::Keyboard::isModifierName(names[i])
                     : pc::Keyboard::isModifierName(names[i]);
      if (!ok) throw ScriptError("unknown key \"" + names[i] + "\"");
    }
  } else if (c.name == "hold" || c.name == "release") {
    if (c.args.empty()) throw ScriptError("usage: " + c.name + " NAME...");
    for (const auto& w : c.args) {
      if (!pc::Keyboard::isModifierName(w.text)) throw ScriptError("\"" + w.text + "\" is not a modifier key");
    }
  } else if (c.name == "type") {
    requireArgs(c, 1, 1, "type \"TEXT\"");
    toCp437(c.args[0]);
  } else if (c.name == "alt-keypad") {
    requireArgs(c, 1, 1, "alt-keypad N");
    numberArg(c, 0, 255);
  }
}

// ---- reports -------------------------------------------------------------

void Session::reportCommand(const Command& c) {
  pc::Machine& m = pc_->machine();
  const std::string& n = c.name;
  if (n == "tones") {
    requireArgs(c, 0, 0, "tones");
    for (const auto& t : pc_->speaker().takeTones()) {
      emit("tone " + std::to_string(t.frequencyHz) + " Hz " + std::to_string(t.ticks) + " ticks");
    }
  } else if (n == "printed") {
    requireArgs(c, 1, 1, "printed PORT");
    emit("printed " + c.args[0].text + ": " + std::to_string(pc_->printers().bytesAccepted(portArg(c, 0))) +
         " bytes");
  } else if (n == "screen") {
    requireArgs(c, 0, 0, "screen");
    for (const auto& line : pc_->video().screenLines()) emit(line.empty() ? "screen:" : "screen: " + line);
  } else if (n == "save-screen") {
    requireArgs(c, 1, 1, "save-screen FILE");
    pc_->video().savePng(fileIn(options_.outDir, c.args[0].text));
  } else if (n == "save-printout") {
    requireArgs(c, 2, 3, "save-printout PORT FILE [24|9]");
    pc::PortName port = portArg(c, 0);
    PrintoutOptions options;
    if (c.args.size() == 3) {
      uint64_t pins = numberArg(c, 2, 24);
      if (pins != 9 && pins != 24) throw ScriptError("save-printout: the printer has 24 or 9 pins");
      options.pins = int(pins);
    }
    auto device = std::find_if(config_.printers.begin(), config_.printers.end(),
                               [&](const pc::PrinterAttachment& a) { return a.port == port; });
    if (device == config_.printers.end()) throw ScriptError("no printer is attached to " + c.args[0].text);
    pc_->printers().bytesAccepted(port);  // writes out what the device still holds
    std::string bytes = std::filesystem::exists(device->file) ? readWholeFile(device->file) : std::string();
    renderPrintout(bytes, options, fileIn(options_.outDir, c.args[1].text));
  } else if (n == "status") {
    requireArgs(c, 0, 0, "status");
    emit("print-screen status: " + hex2(m.read8(0x0040, 0x0100)));
  } else if (n == "memory") {
    requireArgs(c, 0, 0, "memory");
    for (const auto& b : pc_->dos().memoryChain()) {
      emit("memory: " + hex4(b.segment) + " " + hex4(b.paragraphs) + " " +
           (b.owner == 0 ? std::string("free") : b.ownerName.empty() ? hex4(b.owner) : b.ownerName));
    }
  } else if (n == "vectors") {
    if (c.args.empty()) throw ScriptError("usage: vectors N...");
    for (size_t i = 0; i < c.args.size(); ++i) {
      auto v = m.vector(uint8_t(numberArg(c, i, 255)));
      emit("vector " + c.args[i].text + ": " + hex4(v.segment) + ":" + hex4(v.offset));
    }
  } else if (n == "peek") {
    requireArgs(c, 2, 2, "peek SEG:OFF COUNT");
    auto at = parseSegOff(c.args[0].text);
    if (!at) throw ScriptError("bad address \"" + c.args[0].text + "\" (SEG:OFF in hexadecimal)");
    uint64_t count = numberArg(c, 1, 4096);
    std::string line = "peek " + c.args[0].text + ":";
    for (uint64_t i = 0; i < count; ++i) line += " " + hex2(m.read8(at->segment, uint16_t(at->offset + i)));
    emit(line);
  }
}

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

void Session::scheduleKeys(const Command& c) {
  if (c.args.size() < 3) throw ScriptError("usage: at printer-bytes N KEYCOMMAND | at tick N KEYCOMMAND");
  Scheduled s;
  if (c.args[0].text == "tick") {
    s.byTick = true;
  } else if (c.args[0].text == "printer-bytes") {
    s.byTick = false;
  } else {
    throw ScriptError("at: printer-bytes or tick expected");
  }
  s.threshold = numberArg(c, 1, UINT32_MAX);
  s.keyCommand.line = c.line;
  s.keyCommand.source = c.source;
  s.keyCommand.name = c.args[2].text;
  s.keyCommand.args.assign(c.args.begin() + 3, c.args.end());
  if (!isKeyCommandName(s.keyCommand.name)) throw ScriptError("at: a key command is expected, not \"" +
                                                              s.keyCommand.name + "\"");
  checkKeyCommand(s.keyCommand);
  scheduled_.push_back(std::move(s));
}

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

// A video BIOS call; on the active page (BH) when asked.
void Session::videoBios(const Command& c, pc::Regs regs, bool onActivePage) {
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, regs, onActivePage]() mutable {
    if (onActivePage) regs.setBh(m.read8(0x0040, 0x0062));
    m.intr(0x10, regs);
  });
}

void Session::screenCommand(const Command& c) {
  const std::string& n = c.name;
  pc::Machine& m = pc_->machine();
  pc::Regs r;
  if (n == "mode") {
    requireArgs(c, 1, 1, "mode N");
    r.ax = uint16_t(numberArg(c, 0, 0x7F));
    videoBios(c, r, false);
  } else if (n == "display") {
    requireArgs(c, 1, 1, "display mono|color");
    if (c.args[0].text != "mono" && c.args[0].text != "color") throw ScriptError("usage: display mono|color");
    bool mono = c.args[0].text == "mono";
    onPc(c, [this, mono] { pc_->video().setActiveDisplay(mono); });
  } else if (n == "page") {
    requireArgs(c, 1, 1, "page N");
    r.ax = uint16_t(0x0500 | numberArg(c, 0, 7));
    videoBios(c, r, false);
  } else if (n == "cursor") {
    requireArgs(c, 2, 2, "cursor COL ROW");
    r.ax = 0x0200;
    r.setDl(uint8_t(numberArg(c, 0, 255)));
    r.setDh(uint8_t(numberArg(c, 1, 255)));
    videoBios(c, r, true);
  } else if (n == "text" || n == "fill" || n == "load-cells") {
    writeCells(c);
  } else if (n == "pixel") {
    requireArgs(c, 3, 3, "pixel X Y VALUE");
    r.cx = uint16_t(numberArg(c, 0, 0xFFFF));
    r.dx = uint16_t(numberArg(c, 1, 0xFFFF));
    r.ax = uint16_t(0x0C00 | numberArg(c, 2, 255));
    videoBios(c, r, true);
  } else if (n == "load-image") {
    requireArgs(c, 1, 1, "load-image FILE");
    auto file = fileIn(options_.scriptDir, c.args[0].text);
    if (!std::filesystem::exists(file)) throw ScriptError("file not found: " + file.string());
    onPc(c, [this, file] { pc_->video().loadImage(file); });
  } else if (n == "hercules") {
    if (c.args.empty() || (c.args[0].text != "graphics" && c.args[0].text != "text") ||
        (c.args.size() != 1 && c.args.size() != 3) || (c.args.size() == 3 && c.args[1].text != "page")) {
      throw ScriptError("usage: hercules graphics|text [page 0|1]");
    }
    bool graphics = c.args[0].text == "graphics";
    int page = c.args.size() == 3 ? int(numberArg(c, 2, 1)) : 0;
    onPc(c, [this, graphics, page] { pc_->video().setHercules(graphics, page); });
  } else if (n == "poke") {
    if (c.args.size() < 2) throw ScriptError("usage: poke SEG:OFF BYTE...");
    auto at = parseSegOff(c.args[0].text);
    if (!at) throw ScriptError("bad address \"" + c.args[0].text + "\" (SEG:OFF in hexadecimal)");
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < c.args.size(); ++i) bytes.push_back(uint8_t(numberArg(c, i, 255)));
    SegOff where = *at;
    onPc(c, [&m, where, bytes] {
      for (size_t i = 0; i < bytes.size(); ++i) m.write8(where.segment, uint16_t(where.offset + i), bytes[i]);
    });
  } else if (n == "out") {
    requireArgs(c, 2, 2, "out PORT VALUE");
    uint16_t port = uint16_t(numberArg(c, 0, 0xFFFF));
    uint8_t value = uint8_t(numberArg(c, 1, 255));
    onPc(c, [&m, port, value] { m.out(port, value); });
  } else if (n == "in") {
    requireArgs(c, 1, 1, "in PORT");
    uint16_t port = uint16_t(numberArg(c, 0, 0xFFFF));
    uint8_t value = 0;
    onPc(c, [&m, port, &value] { value = m.in(port); });
    emit("in " + c.args[0].text + ": " + hex2(value));
  } else if (n == "palette") {
    requireArgs(c, 2, 2, "palette REG VALUE");
    r.ax = 0x1000;
    r.setBl(uint8_t(numberArg(c, 0, 16)));
    r.setBh(uint8_t(numberArg(c, 1, 63)));
    videoBios(c, r, false);
  }
}

// text, fill and load-cells: character/attribute pairs into the text
// buffer of the active page, as a program writes them.
void Session::writeCells(const Command& c) {
  const std::string& n = c.name;
  pc::Machine& m = pc_->machine();
  std::string cells;  // character/attribute pairs and where they start
  unsigned startCell = 0;
  bool fill = false;
  if (n == "text") {
    requireArgs(c, 4, 4, "text COL ROW ATTR \"TEXT\"");
    unsigned col = unsigned(numberArg(c, 0, 255));
    unsigned row = unsigned(numberArg(c, 1, 255));
    uint8_t attr = uint8_t(numberArg(c, 2, 255));
    unsigned columns = m.read16(0x0040, 0x004A);
    if (columns == 0) columns = 80;
    if (col >= columns || row >= 25) throw ScriptError("text: position outside the screen");
    for (char ch : toCp437(c.args[3])) {
      cells += ch;
      cells += char(attr);
    }
    startCell = row * columns + col;
    if (startCell + cells.size() / 2 > columns * 25) throw ScriptError("text: the text runs past the screen");
  } else if (n == "fill") {
    requireArgs(c, 2, 2, "fill ATTR CHAR");
    uint8_t attr = uint8_t(numberArg(c, 0, 255));
    uint8_t ch = 0;
    if (c.args[1].quoted) {
      std::string t = toCp437(c.args[1]);
      if (t.size() != 1) throw ScriptError("fill: CHAR is one character");
      ch = uint8_t(t[0]);
    } else {
      ch = uint8_t(numberArg(c, 1, 255));
    }
    cells = {char(ch), char(attr)};
    fill = true;
  } else {
    requireArgs(c, 1, 1, "load-cells FILE");
    cells = readWholeFile(fileIn(options_.scriptDir, c.args[0].text));
    if (cells.size() % 2) throw ScriptError("load-cells: the file holds an odd number of bytes");
  }
  onPc(c, [&m, cells, startCell, fill] {
    unsigned columns = m.read16(0x0040, 0x004A);
    if (columns == 0) columns = 80;
    uint16_t segment = m.read16(0x0040, 0x0063) == 0x3B4 ? 0xB000 : 0xB800;
    uint16_t base = m.read16(0x0040, 0x004E);
    unsigned total = columns * 25;
    if (fill) {
      for (unsigned i = 0; i < total; ++i) {
        m.write8(segment, uint16_t(base + 2 * i), uint8_t(cells[0]));
        m.write8(segment, uint16_t(base + 2 * i + 1), uint8_t(cells[1]));
      }
      return;
    }
    unsigned count = std::min<unsigned>(unsigned(cells.size()), 2 * (total - startCell));
    for (unsigned i = 0; i < count; ++i) m.write8(segment, uint16_t(base + 2 * startCell + i), uint8_t(cells[i]));
  });
}

}  // namespace host
