// SET, PATH and PROMPT: COMMAND.COM's environment as the user changes it.
#include "platform/dos/dos_names.h"
#include "platform/dos/shell_environment.h"
#include "platform/dos/shell_text.h"

namespace pc::dos::shell {

namespace {

constexpr std::string_view kNoRoom = "Kein Platz mehr im Umgebungsbereich\r\n";
constexpr std::string_view kNoPath = "Kein Pfad\r\n";

void write(const guest::DosClient& dos, std::string_view text) { dos.writeText(1, text); }

void change(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view name, std::string_view text) {
  if (!env.set(name, text)) write(dos, kNoRoom);
}

// The text behind PATH or PROMPT: blanks, or an equals sign, separate it.
std::string_view argument(std::string_view rest) {
  rest = trimLeft(rest);
  if (!rest.empty() && rest.front() == '=') rest = trimLeft(rest.substr(1));
  return rest;
}

}  // namespace

void setCommand(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view rest) {
  rest = trimLeft(rest);
  if (trim(rest).empty()) {
    for (const std::string& entry : env.strings()) write(dos, entry + "\r\n");
    return;
  }
  size_t equals = rest.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    write(dos, kSyntaxError);
    return;
  }
  change(env, dos, upperAscii(rest.substr(0, equals)), rest.substr(equals + 1));
}

void pathCommand(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view rest) {
  std::string_view text = trim(argument(rest));
  if (text.empty()) {
    std::optional<std::string> path = env.value("PATH");
    write(dos, path ? "PATH=" + *path + "\r\n" : std::string(kNoPath));
    return;
  }
  std::string path = text == ";" ? std::string{} : upperAscii(text);  // ";" clears it
  change(env, dos, "PATH", path);
}

void promptCommand(const ShellEnvironment& env, const guest::DosClient& dos, std::string_view rest) {
  change(env, dos, "PROMPT", argument(rest));
}

}  // namespace pc::dos::shell
