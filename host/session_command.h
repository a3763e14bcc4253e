// The session's command table: for each command its name, the usage a
// fault of its words is told, when it may come and the member of Session
// that runs it. Each group of commands gives its rows from the file of its
// handlers (Session::setUpCommands and the like).
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "host/script.h"

namespace host {

class Session;

enum class CommandKind {
  SetUp,     // builds the PC: only before it is powered on
  Anytime,   // before or after power-on, and powers nothing on (trace)
  PowersOn,  // needs the PC: powers it on first
  Key,       // as PowersOn, its words checked before; `at` may schedule it
};

// A command that takes any number of words.
constexpr size_t kAnyWordCount = std::numeric_limits<size_t>::max();

struct SessionCommand {
  std::string_view name;
  std::string_view usage;  // what "usage: " is followed by
  CommandKind kind;
  size_t leastWords;
  size_t mostWords;
  void (Session::*run)(const Command&);
  // Key commands: checks the words before the PC is powered on or the
  // command is scheduled.
  void (*checkWords)(const Command&) = nullptr;
};

using CommandTable = std::vector<SessionCommand>;

// The row of the command named `name`, or null for an unknown name.
const SessionCommand* findCommand(std::string_view name);
// "usage: ..." of the command `c`.
ScriptError usageError(const Command& c);
// Throws the usage unless `c` has as many words as its row allows.
void requireWordCount(const SessionCommand& row, const Command& c);
// A key command's words: their count, then what its row checks.
void checkKeyWords(const SessionCommand& row, const Command& c);

}  // namespace host
