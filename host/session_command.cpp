#include "host/session_command.h"

#include <algorithm>
#include <string>

#include "host/session.h"

namespace host {

const SessionCommand* findCommand(std::string_view name) {
  const CommandTable& table = Session::commands();
  auto row = std::find_if(table.begin(), table.end(), [name](const SessionCommand& r) { return r.name == name; });
  return row == table.end() ? nullptr : &*row;
}

ScriptError usageError(const Command& c) {
  const SessionCommand* row = findCommand(c.name);
  return ScriptError("usage: " + std::string(row ? row->usage : c.name));
}

void requireWordCount(const SessionCommand& row, const Command& c) {
  if (c.args.size() < row.leastWords || c.args.size() > row.mostWords) {
    throw ScriptError("usage: " + std::string(row.usage));
  }
}

void checkKeyWords(const SessionCommand& row, const Command& c) {
  requireWordCount(row, c);
  if (row.checkWords) row.checkWords(c);
}

}  // namespace host
