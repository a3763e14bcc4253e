// The keys of a terminal session: what the terminal sends goes to the PC
// as its keyboard's keys, but for the host keys. A terminal cannot report
// Shift alone nor PrtSc, so F12 (or Ctrl+], where F12 does not arrive)
// followed by a second key sends what it cannot:
//   P      PrtSc                  S      both Shift keys (the driver's hot key)
//   Enter  Shift+Enter            C      Ctrl+Enter
//   A nnn  Alt with nnn on the keypad (up to three digits; another key ends them)
//   B      Ctrl+Break             X      leave the session
//   F12 or Ctrl+] again: that key itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/live/host_keys.h"
#include "host/terminal/escape_decoder.h"

namespace host::terminal {

// What the terminal's input asks for: keys for the PC, or leaving.
struct TerminalInput {
  std::vector<live::KeyEvent> events;
  bool leave = false;
};

struct HostKeyHelp {
  const char* key;
  const char* what;
};
// The host keys after the prefix, in the order the status line lists them.
const std::vector<HostKeyHelp>& hostKeyHelp();
inline constexpr const char* kHostKeyPrefix = "F12";

class TerminalKeys {
 public:
  // Bytes as read from the terminal.
  TerminalInput feed(std::string_view bytes);
  // The terminal has sent nothing more for a while (a lone Esc is due).
  TerminalInput flush();
  bool waiting() const { return decoder_.waiting(); }

  enum class Mode { Keys, HostKey, AltDigits };
  Mode mode() const { return mode_; }
  // The Alt digits typed so far.
  const std::string& altDigits() const { return digits_; }

 private:
  void take(const TermKey& key, TerminalInput& out);
  void takeHostKey(const TermKey& key, TerminalInput& out);
  void takeAltDigit(const TermKey& key, TerminalInput& out);
  void endAltDigits(TerminalInput& out);

  EscapeDecoder decoder_;
  Mode mode_ = Mode::Keys;
  TermKey prefix_;  // the prefix key as it came, sent when pressed twice
  std::string digits_;
};

bool isHostKeyPrefix(const TermKey& key);

}  // namespace host::terminal
