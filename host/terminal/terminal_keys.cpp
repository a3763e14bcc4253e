#include "host/terminal/terminal_keys.h"

#include <cctype>

#include "host/terminal/typed_keys.h"

namespace host::terminal {

namespace {

using live::HostKey;
using live::KeyEvent;

constexpr char32_t kCtrlRightBracket = 0x1D;
constexpr char32_t kReturn = 0x0D;
constexpr size_t kMostAltDigits = 3;

void append(std::vector<KeyEvent>& to, const std::vector<KeyEvent>& events) {
  to.insert(to.end(), events.begin(), events.end());
}

char letterOf(const TermKey& key) {
  if (key.kind != TermKey::Kind::Character || key.character > 0x7F) return 0;
  return char(std::tolower(int(key.character)));
}

bool isEnter(const TermKey& key) {
  return (key.kind == TermKey::Kind::Character && key.character == kReturn) ||
         (key.kind == TermKey::Kind::Key && (key.key == HostKey::Enter || key.key == HostKey::KeypadEnter));
}

// What the host keys with a fixed meaning send.
std::vector<KeyEvent> bothShifts() {
  return {{HostKey::LeftShift, true}, {HostKey::RightShift, true}, {HostKey::RightShift, false},
          {HostKey::LeftShift, false}};
}

struct HostKeyAction {
  char letter;  // 0: Enter
  std::vector<KeyEvent> (*events)();
};
const HostKeyAction kActions[] = {
    {'p', [] { return strokeOf(HostKey::PrintScreen); }},
    {'s', bothShifts},
    {0, [] { return strokeOf(HostKey::Enter, Modifiers{true, false, false}); }},
    {'c', [] { return strokeOf(HostKey::Enter, Modifiers{false, false, true}); }},
    {'b', [] { return strokeOf(HostKey::Pause, Modifiers{false, false, true}); }},
};

}  // namespace

const std::vector<HostKeyHelp>& hostKeyHelp() {
  static const std::vector<HostKeyHelp> help{
      {"P", "PrtSc"},       {"S", "Shift+Shift"}, {"Enter", "Shift+Enter"}, {"C", "Ctrl+Enter"},
      {"A nnn", "Alt+nnn"}, {"B", "Ctrl+Break"},  {"X", "leave"},
  };
  return help;
}

bool isHostKeyPrefix(const TermKey& key) {
  if (key.kind == TermKey::Kind::Character) return key.character == kCtrlRightBracket && key.modifiers == Modifiers{};
  return key.key == HostKey::F12 && key.modifiers == Modifiers{};
}

TerminalInput TerminalKeys::feed(std::string_view bytes) {
  TerminalInput out;
  for (const TermKey& key : decoder_.feed(bytes)) take(key, out);
  return out;
}

TerminalInput TerminalKeys::flush() {
  TerminalInput out;
  for (const TermKey& key : decoder_.flush()) take(key, out);
  return out;
}

void TerminalKeys::take(const TermKey& key, TerminalInput& out) {
  switch (mode_) {
    case Mode::HostKey:
      takeHostKey(key, out);
      return;
    case Mode::AltDigits:
      takeAltDigit(key, out);
      return;
    case Mode::Keys:
      break;
  }
  if (isHostKeyPrefix(key)) {
    mode_ = Mode::HostKey;
    prefix_ = key;
    return;
  }
  append(out.events, keyEventsOf(key));
}

// After the prefix: one host key; an unknown one is dropped.
void TerminalKeys::takeHostKey(const TermKey& key, TerminalInput& out) {
  mode_ = Mode::Keys;
  if (isHostKeyPrefix(key)) {
    append(out.events, keyEventsOf(prefix_));
    return;
  }
  char letter = letterOf(key);
  if (letter == 'x') {
    out.leave = true;
    return;
  }
  if (letter == 'a') {
    mode_ = Mode::AltDigits;
    digits_.clear();
    return;
  }
  for (const HostKeyAction& a : kActions) {
    if (a.letter == 0 ? isEnter(key) : letter == a.letter) {
      append(out.events, a.events());
      return;
    }
  }
}

void TerminalKeys::takeAltDigit(const TermKey& key, TerminalInput& out) {
  char letter = letterOf(key);
  if (letter >= '0' && letter <= '9' && key.modifiers == Modifiers{}) {
    digits_ += letter;
    if (digits_.size() == kMostAltDigits) endAltDigits(out);
    return;
  }
  bool ends = isEnter(key);
  endAltDigits(out);
  if (!ends) take(key, out);  // Enter only ends the digits; another key counts too
}

void TerminalKeys::endAltDigits(TerminalInput& out) {
  mode_ = Mode::Keys;
  if (digits_.empty()) return;
  // Alt with 300 on the keypad gives what 300 mod 256 is, as on the PC.
  append(out.events, altKeypadOf(unsigned(std::stoul(digits_))));
  digits_.clear();
}

}  // namespace host::terminal
