// Session scripts: one command per line, words separated by blanks, "#"
// starts a comment, double-quoted words with \" \\ and \xNN escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A fault of one script line; the runner reports it as "line N: reason".
// The reason may quote what the script holds, NUL bytes too, so it is
// kept whole beside what().
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& reason) : std::runtime_error(reason), reason_(reason) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

struct Word {
  std::string text;  // as written, quotes and escapes resolved (UTF-8)
  bool quoted = false;
  // Quoted words: Unicode code points, or a raw byte b given as \xNN
  // stored as -1 - b.
  std::vector<int32_t> units;
};

struct Command {
  int line = 0;
  std::string source;        // the line as written (for "still waiting:")
  std::string name;
  std::vector<Word> args;
  std::string rest;          // `run`: everything after "run " exactly as written
};

struct LineError {
  int line;
  std::string reason;
};

// Parses the whole script; on the first bad line returns the error.
struct ParseResult {
  std::vector<Command> commands;
  std::optional<LineError> error;
};
ParseResult parseScriptChecked(std::string_view text);

// Numbers: decimal, hexadecimal with a trailing h ("3Dh") or leading 0x.
std::optional<uint64_t> parseNumber(std::string_view word);
uint64_t numberArg(const Command& c, size_t index, uint64_t max);
// segment:offset in hexadecimal.
struct SegOff {
  uint16_t segment;
  uint16_t offset;
};
std::optional<SegOff> parseSegOff(std::string_view word);

// Quoted text for the PC in code page 437: UTF-8 characters converted,
// \xNN bytes kept raw. Throws ScriptError for a character CP437 lacks.
std::string toCp437(const Word& word);

}  // namespace host
