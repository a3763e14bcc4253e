/*
 * Words the status line by the key handler's mode: the host keys after their prefix, the digits
 * typed so far during Alt entry, or else title, last print and host keys together. Both key lists
 * come from hostKeyHelp, so they agree.
 */
#include "host/terminal/status_line.h"

namespace host::terminal {

namespace {

std::string hostKeyList() {
  std::string list;
  for (const HostKeyHelp& h : hostKeyHelp()) list += std::string(list.empty() ? "" : "  ") + h.key + " " + h.what;
  return list;
}

}  // namespace

std::string statusLine(const std::string& title, const std::string& lastPrint, const TerminalKeys& keys) {
  switch (keys.mode()) {
    case TerminalKeys::Mode::HostKey:
      return std::string("host key: ") + hostKeyList() + "  " + kHostKeyPrefix + " " + kHostKeyPrefix;
    case TerminalKeys::Mode::AltDigits:
      return "Alt+" + keys.altDigits() + "_  (up to three digits; another key ends them)";
    case TerminalKeys::Mode::Keys:
      break;
  }
  return title + " | last print: " + lastPrint + " | " + kHostKeyPrefix + " (or Ctrl+]): " + hostKeyList();
}

}  // namespace host::terminal
