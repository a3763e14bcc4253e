#include "platform/dos/command_interpreter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/batch_parameters.h"
#include "platform/dos/batch_reader.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/shell_calls.h"
#include "platform/dos/shell_commands.h"
#include "platform/dos/shell_environment.h"
#include "platform/dos/shell_paths.h"
#include "platform/dos/shell_prompt.h"
#include "platform/dos/shell_text.h"
#include "platform/guest/dos_client.h"

namespace pc::dos {

namespace {

using namespace shell;

constexpr uint16_t kImageParagraphs = 0x30;  // scratch area behind the prefix
constexpr uint16_t kScratchOffset = 0x100;
constexpr uint8_t kMaxPromptLine = 127;
constexpr std::string_view kAutoexec = "\\AUTOEXEC.BAT";
constexpr size_t kMaxTail = 126;
constexpr uint16_t kAttrDirectory = 0x10;

constexpr std::string_view kBadDirectory = "Ung\x81ltiges Verzeichnis\r\n";
constexpr std::string_view kLabelMissing = "Sprungmarke nicht gefunden\r\n";
constexpr std::string_view kBatchMissing = "Stapelverarbeitungsdatei fehlt\r\n";
constexpr std::string_view kTooLong = "Befehlszeile zu lang\r\n";
constexpr std::string_view kEchoOn = "ECHO ist eingeschaltet\r\n";
constexpr std::string_view kEchoOff = "ECHO ist ausgeschaltet\r\n";

struct ExecMessage {
  uint16_t error;
  std::string_view text;
};
constexpr std::array kExecMessages = {
    ExecMessage{2, kNotFound},
    ExecMessage{3, "Pfad nicht gefunden\r\n"},
    ExecMessage{5, "Zugriff verweigert\r\n"},
    ExecMessage{8, "Nicht gen\x81gend Speicher\r\n"},
    ExecMessage{11, "Ung\x81ltiges Format\r\n"},
};

// Program extensions in the order they are looked for.
constexpr std::array<std::string_view, 3> kProgramExtensions = {".COM", ".EXE", ".BAT"};

// The first word of a command as an internal command would be named:
// letters and digits only, so "CD\", "ECHO." and "CD.." split as DOS does.
std::string internalName(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && std::isalnum(static_cast<unsigned char>(line[n]))) ++n;
  return upperAscii(line.substr(0, n));
}

// The program name: up to a blank, a tab or a switch character.
size_t programNameLength(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && !isBlank(line[n]) && line[n] != '/') ++n;
  return n;
}

std::string extensionOf(std::string_view name) {
  size_t slash = name.rfind('\\');
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return upperAscii(name.substr(dot));
}

class CommandInterpreter {
 public:
  CommandInterpreter(Machine& m, uint16_t psp) : m_(m), psp_(psp), dos_(m, psp, Regs{}, kScratchOffset) {}

  int run() {
    std::string tail = commandTail();
    std::string_view rest = trimLeft(tail);
    if (rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'C' || rest[1] == 'c')) {
      execute(std::string(trimLeft(rest.substr(2))));
      runBatch();
      return lastCode_;
    }
    // The shell of a session at the keyboard: AUTOEXEC.BAT first.
    if (rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'P' || rest[1] == 'p') && dos_.attributes(std::string(kAutoexec)).ok) {
      batch_ = Batch{std::string(kAutoexec), 0};
      runBatch();
    }
    while (!exit_) {
      write("\r\n" + prompt());
      std::string line = dos_.readLine(kMaxPromptLine);
      write("\r\n");
      execute(line);
      runBatch();
    }
    return lastCode_;
  }

 private:
  struct Batch {
    std::string file;  // full name, so a CD inside the batch does not lose it
    uint32_t offset = 0;
    BatchParameters parameters;  // %0..%9
  };

  std::string commandTail() {
    uint8_t count = m_.read8(psp_, 0x80);
    std::string out;
    for (uint16_t i = 0; i < count; ++i) out += char(m_.read8(psp_, uint16_t(0x81 + i)));
    return out;
  }

  void write(std::string_view text) { dos_.writeText(1, text); }

  std::string prompt() {
    std::optional<std::string> text = env_.value("PROMPT");
    return expandPrompt(text ? *text : kDefaultPrompt, {dos_.currentDirectory(), dosVersion(dos_)});
  }

  void runBatch() {
    while (batch_ && !exit_) {
      BatchReadResult next = readBatchLine(dos_, batch_->file, batch_->offset);
      if (next.what == BatchRead::Missing) {
        write(kBatchMissing);
        batch_.reset();
        return;
      }
      if (next.what == BatchRead::End) {
        batch_.reset();
        return;
      }
      batch_->offset = next.line.nextOffset;
      batchLine(next.line.text);
    }
  }

  void batchLine(std::string_view line) {
    line = trimLeft(line);
    if (line.empty() || line.front() == ':') return;
    bool silent = line.front() == '@';
    if (silent) line = line.substr(1);
    std::string expanded =
        expandBatchLine(line, batch_->parameters, [this](std::string_view name) { return env_.value(name); });
    std::string_view text = trimLeft(expanded);
    if (text.empty()) return;
    if (echo_ && !silent) write("\r\n" + prompt() + std::string(text) + "\r\n");
    execute(std::string(text));
  }

  void execute(const std::string& text) {
    std::string_view line = trimLeft(text);
    if (line.empty()) return;
    std::string name = internalName(line);
    std::string_view rest = line.substr(name.size());
    for (const Internal& command : internals()) {
      if (command.name == name) return (this->*command.run)(rest);
    }
    if (upperAscii(trim(line)) == "C:") return;  // the only drive
    external(line);
  }

  // The internal commands, by the name a user types.
  using Run = void (CommandInterpreter::*)(std::string_view);
  struct Internal {
    std::string_view name;
    Run run;
  };
  static constexpr size_t kInternalCount = 17;
  static const std::array<Internal, kInternalCount>& internals() {
    static constexpr std::array<Internal, kInternalCount> kInternals = {{
      Internal{"ECHO", &CommandInterpreter::echoCommand},     Internal{"REM", &CommandInterpreter::remCommand},
      Internal{"PAUSE", &CommandInterpreter::pauseCommand},   Internal{"GOTO", &CommandInterpreter::gotoCommand},
      Internal{"IF", &CommandInterpreter::ifCommand},         Internal{"CD", &CommandInterpreter::cdCommand},
      Internal{"CHDIR", &CommandInterpreter::cdCommand},      Internal{"EXIT", &CommandInterpreter::exitCommand},
      Internal{"SET", &CommandInterpreter::setCommand},       Internal{"PATH", &CommandInterpreter::pathCommand},
      Internal{"PROMPT", &CommandInterpreter::promptCommand}, Internal{"CLS", &CommandInterpreter::clsCommand},
      Internal{"VER", &CommandInterpreter::verCommand},       Internal{"DIR", &CommandInterpreter::dirCommand},
      Internal{"TYPE", &CommandInterpreter::typeCommand},     Internal{"MODE", &CommandInterpreter::modeCommand},
      Internal{"SHIFT", &CommandInterpreter::shiftCommand},
    }};
    return kInternals;
  }

  void remCommand(std::string_view) {}
  void exitCommand(std::string_view) {
    exit_ = true;
    batch_.reset();
  }
  void setCommand(std::string_view rest) { shell::setCommand(env_, dos_, rest); }
  void pathCommand(std::string_view rest) { shell::pathCommand(env_, dos_, rest); }
  void promptCommand(std::string_view rest) { shell::promptCommand(env_, dos_, rest); }
  void clsCommand(std::string_view) { shell::clsCommand(dos_); }
  void verCommand(std::string_view) { shell::verCommand(dos_); }
  void dirCommand(std::string_view rest) { shell::dirCommand(dos_, rest); }
  void typeCommand(std::string_view rest) { shell::typeCommand(dos_, rest); }
  void modeCommand(std::string_view rest) { shell::modeCommand(dos_, rest); }

  void echoCommand(std::string_view rest) {
    if (trim(rest).empty() && (rest.empty() || isBlank(rest.front()))) {
      write(echo_ ? kEchoOn : kEchoOff);
      return;
    }
    std::string_view text = rest.substr(1);  // the separator after ECHO
    if (isBlank(rest.front())) {
      std::string word = upperAscii(trim(text));
      if (word == "ON" || word == "OFF") {
        echo_ = word == "ON";
        return;
      }
    }
    write(std::string(text) + "\r\n");
  }

  void pauseCommand(std::string_view) { pauseForKey(dos_); }

  // Outside a batch file SHIFT does nothing.
  void shiftCommand(std::string_view) {
    if (batch_) batch_->parameters.shift();
  }

  void gotoCommand(std::string_view rest) {
    if (!batch_) return;
    std::string label = batchLabelName(rest);
    std::optional<uint32_t> at = findBatchLabel(dos_, batch_->file, label);
    if (!at) {
      write(kLabelMissing);
      batch_.reset();
      return;
    }
    batch_->offset = *at;
  }

  static bool takeWord(std::string_view& rest, std::string_view word) {
    std::string_view s = trimLeft(rest);
    if (s.size() <= word.size() || !isBlank(s[word.size()]) || upperAscii(s.substr(0, word.size())) != word) {
      return false;
    }
    rest = trimLeft(s.substr(word.size()));
    return true;
  }

  void ifCommand(std::string_view rest) {
    bool negate = takeWord(rest, "NOT");
    bool condition;
    if (takeWord(rest, "EXIST")) {
      size_t n = programNameLength(rest);
      guest::DosAnswer a = dos_.attributes(rest.substr(0, n));
      condition = a.ok && !(a.value & kAttrDirectory);
      rest = rest.substr(n);
    } else if (takeWord(rest, "ERRORLEVEL")) {
      size_t n = 0;
      int level = 0;
      while (n < rest.size() && std::isdigit(static_cast<unsigned char>(rest[n]))) {
        level = std::min(level * 10 + (rest[n] - '0'), 256);
        ++n;
      }
      if (n == 0) {
        write(kSyntaxError);
        return;
      }
      condition = lastCode_ >= level;
      rest = rest.substr(n);
    } else {
      write(kSyntaxError);
      return;
    }
    if (trim(rest).empty()) {
      write(kSyntaxError);
      return;
    }
    if (condition != negate) execute(std::string(rest));
  }

  void cdCommand(std::string_view rest) {
    std::string_view target = trim(rest);
    if (target.empty() || upperAscii(target) == "C:") {
      write("C:\\" + dos_.currentDirectory() + "\r\n");
      return;
    }
    std::optional<std::string> path = withoutDotDirectories(target, dos_.currentDirectory());
    if (!path || !dos_.changeDirectory(*path).ok) write(kBadDirectory);
  }

  // A program from its name: the extension given, or .COM, .EXE and .BAT
  // looked for in that order; in the current folder, then, for a name
  // without a folder, in each folder of PATH in turn.
  std::optional<std::string> findProgram(std::string_view name) {
    if (std::optional<std::string> here = findInFolder("", name)) return here;
    if (name.find_first_of("\\:") != std::string_view::npos) return std::nullopt;
    std::string path = env_.value("PATH").value_or("");
    for (size_t start = 0; start < path.size();) {
      size_t end = std::min(path.find(';', start), path.size());
      std::string folder(trim(std::string_view(path).substr(start, end - start)));
      start = end + 1;
      if (folder.empty()) continue;
      if (folder.back() != '\\') folder += '\\';
      if (std::optional<std::string> found = findInFolder(folder, name)) return found;
    }
    return std::nullopt;
  }

  std::optional<std::string> findInFolder(const std::string& folder, std::string_view name) {
    std::string ext = extensionOf(name);
    std::vector<std::string> candidates;
    if (!ext.empty()) {
      for (std::string_view known : kProgramExtensions) {
        if (ext == known) candidates.push_back(folder + std::string(name));
      }
    } else {
      for (std::string_view known : kProgramExtensions) candidates.push_back(folder + std::string(name) + std::string(known));
    }
    for (const std::string& candidate : candidates) {
      guest::DosAnswer a = dos_.attributes(candidate);
      if (a.ok && !(a.value & kAttrDirectory)) return candidate;
    }
    return std::nullopt;
  }

  std::string absoluteName(const std::string& name) {
    if (!name.empty() && name.front() == '\\') return name;
    if (name.size() >= 2 && name[1] == ':') return absoluteName(name.substr(2));
    std::string dir = dos_.currentDirectory();
    return "\\" + dir + (dir.empty() ? "" : "\\") + name;
  }

  void external(std::string_view line) {
    size_t n = programNameLength(line);
    std::optional<std::string> program = findProgram(line.substr(0, n));
    if (!program) {
      write(kNotFound);
      lastCode_ = 2;
      return;
    }
    if (extensionOf(*program) == ".BAT") {
      batch_ = Batch{absoluteName(*program), 0, BatchParameters(line)};  // control passes; no return
      return;
    }
    std::string_view tail = line.substr(n);
    if (tail.size() > kMaxTail) {
      write(kTooLong);
      lastCode_ = 1;
      return;
    }
    guest::DosAnswer started = dos_.execute(*program, tail);
    if (!started.ok) {
      showExecError(started.value);
      lastCode_ = started.value;
      return;
    }
    lastCode_ = dos_.returnCode() & 0xFF;
  }

  void showExecError(uint16_t error) {
    for (const ExecMessage& message : kExecMessages) {
      if (message.error == error) return write(message.text);
    }
    write("DOS-Fehler " + std::to_string(error) + "\r\n");
  }

  Machine& m_;
  uint16_t psp_;
  guest::DosClient dos_;
  ShellEnvironment env_{dos_};
  bool echo_ = true;
  bool exit_ = false;
  std::optional<Batch> batch_;
  int lastCode_ = 0;
};

// Its file on the drive: what a user listing the folder sees.
constexpr std::string_view kFileContent = "COMMAND.COM of the simulated PC\r\n\x1A";

}  // namespace

ProgramInfo commandInterpreterProgram() {
  ProgramInfo info;
  info.fileName = "COMMAND.COM";
  info.imageParagraphs = kImageParagraphs;
  info.main = [](Machine& m, Regs& regs) {
    CommandInterpreter shell(m, regs.ds);
    int code = shell.run();
    guest::DosClient(m, regs.ds, Regs{}, kScratchOffset).exit(uint8_t(code));
  };
  info.fileContent = std::string(kFileContent);
  return info;
}

}  // namespace pc::dos
