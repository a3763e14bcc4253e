// TYPE, VER and the pause: COMMAND.COM's text output commands.
#include "platform/dos/shell_calls.h"
#include "platform/dos/shell_commands.h"
#include "platform/dos/shell_prompt.h"
#include "platform/dos/shell_text.h"

namespace pc::dos::shell {

namespace {

constexpr uint16_t kChunk = 256;
constexpr char kEndOfFile = 0x1A;
constexpr uint16_t kAccessDeniedError = 5;

}  // namespace

// The file up to its end or its first 1Ah, as it stands, to standard output.
void typeCommand(const guest::DosClient& dos, std::string_view rest) {
  std::string_view args = trim(rest);
  size_t n = 0;
  while (n < args.size() && !isBlank(args[n])) ++n;
  if (n == 0 || n < args.size()) {
    dos.writeText(1, kParameterCount);
    return;
  }
  guest::DosAnswer opened = dos.open(args, 0);
  if (!opened.ok) {
    dos.writeText(1, opened.value == kAccessDeniedError ? kAccessDenied : kFileNotFound);
    return;
  }
  while (true) {
    std::optional<std::string> chunk = dos.readText(opened.value, kChunk);
    if (!chunk || chunk->empty()) break;
    size_t end = chunk->find(kEndOfFile);
    dos.writeText(1, std::string_view(*chunk).substr(0, end));
    if (end != std::string::npos) break;
  }
  dos.close(opened.value);
}

void verCommand(const guest::DosClient& dos) {
  dos.writeText(1, "\r\n" + versionLine(dosVersion(dos)) + "\r\n");
}

void pauseForKey(const guest::DosClient& dos) {
  dos.writeText(1, kPause);
  if (dos.readKey() == 0) dos.readKey();  // the scan code of an extended key
  dos.writeText(1, "\r\n");
}

}  // namespace pc::dos::shell
