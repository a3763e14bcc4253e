// COMMAND.COM's environment: the block its prefix names (offset 2Ch), as
// DOS gave it at the start. Strings "NAME=value" one after the other, each
// ending in a NUL, an empty one after the last; behind that the count word
// and the program's name, which stay. A change that does not fit the
// block moves the environment into a larger block of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/guest/dos_client.h"

namespace pc::dos::shell {

class ShellEnvironment {
 public:
  explicit ShellEnvironment(const guest::DosClient& dos) : dos_(dos) {}

  std::vector<std::string> strings() const;
  // The value of NAME (upper case, as SET stores names), if it is set.
  std::optional<std::string> value(std::string_view name) const;
  // Sets NAME to `text`; an empty text removes NAME. False when there is
  // no room for it (the environment stays as it was).
  bool set(std::string_view name, std::string_view text) const;

 private:
  uint16_t segment() const;
  size_t capacity() const;
  std::string contents() const;
  bool store(const std::string& bytes) const;

  const guest::DosClient& dos_;
};

// The environment commands: SET, PATH and PROMPT with the text behind
// their name.
void setCommand(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view rest);
void pathCommand(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view rest);
void promptCommand(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view rest);

}  // namespace pc::dos::shell
