// The bytes a terminal sends for keys, read back into keys: UTF-8
// characters, control characters, and the escape sequences of xterm and
// its kin (CSI and SS3, with the modifier parameter "1;m"); Esc before a
// character is Alt with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/live/host_keys.h"

namespace host::terminal {

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool operator==(const Modifiers&) const = default;
};

// One key as the terminal reported it: a character (Unicode), or a key
// the terminal names by a sequence (arrows, function keys, Home...).
struct TermKey {
  enum class Kind { Character, Key };
  Kind kind = Kind::Character;
  char32_t character = 0;  // Kind::Character: control characters included
  live::HostKey key = live::HostKey::Escape;
  Modifiers modifiers;
  bool operator==(const TermKey&) const = default;
};

class EscapeDecoder {
 public:
  // The keys complete in what has come so far; a sequence cut short waits
  // for its rest.
  std::vector<TermKey> feed(std::string_view bytes);
  // Nothing more came for a while: a lone Esc is the Esc key, Esc with "["
  // or "O" is Alt with that character, anything else half-sent is dropped.
  std::vector<TermKey> flush();
  // Bytes wait for what may follow them.
  bool waiting() const { return !pending_.empty(); }

 private:
  // How many bytes of pending_ the key at its start takes; 0: incomplete.
  size_t decodeOne(std::vector<TermKey>& out);
  size_t decodeEscape(std::vector<TermKey>& out);
  size_t decodeCsi(std::vector<TermKey>& out);
  size_t decodeSs3(std::vector<TermKey>& out);

  std::string pending_;
};

}  // namespace host::terminal
