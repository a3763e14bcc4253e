#include "host/terminal/escape_decoder.h"

#include <array>
#include <optional>

#include "host/utf8.h"

namespace host::terminal {

namespace {

using K = live::HostKey;
constexpr char kEsc = '\x1B';
constexpr size_t kIncomplete = 0;
constexpr char32_t kBadCharacter = 0xFFFD;  // what a byte of no character reads as; dropped
// Longer than any key's sequence: what has not ended by then is noise.
constexpr size_t kLongestSequence = 32;

struct TildeKey {
  int number;
  K key;
};
// CSI n ~ (VT220 and xterm).
constexpr std::array kTildeKeys{
    TildeKey{1, K::Home},    TildeKey{2, K::Insert}, TildeKey{3, K::Delete}, TildeKey{4, K::End},
    TildeKey{5, K::PageUp},  TildeKey{6, K::PageDown}, TildeKey{7, K::Home}, TildeKey{8, K::End},
    TildeKey{11, K::F1},     TildeKey{12, K::F2},    TildeKey{13, K::F3},    TildeKey{14, K::F4},
    TildeKey{15, K::F5},     TildeKey{17, K::F6},    TildeKey{18, K::F7},    TildeKey{19, K::F8},
    TildeKey{20, K::F9},     TildeKey{21, K::F10},   TildeKey{23, K::F11},   TildeKey{24, K::F12},
};

struct LetterKey {
  char letter;
  K key;
};
// The final letter of CSI [1;m] X and of SS3 X.
constexpr std::array kLetterKeys{
    LetterKey{'A', K::Up}, LetterKey{'B', K::Down}, LetterKey{'C', K::Right}, LetterKey{'D', K::Left},
    LetterKey{'H', K::Home}, LetterKey{'F', K::End}, LetterKey{'P', K::F1}, LetterKey{'Q', K::F2},
    LetterKey{'R', K::F3}, LetterKey{'S', K::F4}, LetterKey{'M', K::KeypadEnter},
    // The keypad in xterm's application mode (SS3 only).
    LetterKey{'j', K::KeypadMultiply}, LetterKey{'k', K::KeypadPlus}, LetterKey{'m', K::KeypadMinus},
    LetterKey{'n', K::KeypadPeriod}, LetterKey{'o', K::KeypadDivide}, LetterKey{'p', K::Keypad0},
    LetterKey{'q', K::Keypad1}, LetterKey{'r', K::Keypad2}, LetterKey{'s', K::Keypad3}, LetterKey{'t', K::Keypad4},
    LetterKey{'u', K::Keypad5}, LetterKey{'v', K::Keypad6}, LetterKey{'w', K::Keypad7}, LetterKey{'x', K::Keypad8},
    LetterKey{'y', K::Keypad9},
};

std::optional<K> letterKey(char letter) {
  for (const LetterKey& l : kLetterKeys) {
    if (l.letter == letter) return l.key;
  }
  return std::nullopt;
}

std::optional<K> tildeKey(int number) {
  for (const TildeKey& t : kTildeKeys) {
    if (t.number == number) return t.key;
  }
  return std::nullopt;
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4 (Meta 8 as Alt).
Modifiers modifiersOf(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

TermKey namedKey(K key, Modifiers mods = {}) { return TermKey{TermKey::Kind::Key, 0, key, mods}; }
TermKey character(char32_t ch, Modifiers mods = {}) { return TermKey{TermKey::Kind::Character, ch, K::Escape, mods}; }

// "1;5" -> {1, 5}; a missing number is 0.
std::array<int, 2> parameters(std::string_view text) {
  std::array<int, 2> p{0, 0};
  size_t which = 0;
  for (char c : text) {
    if (c == ';') {
      if (++which == p.size()) break;
    } else if (c >= '0' && c <= '9' && p[which] < 1000) {
      p[which] = p[which] * 10 + (c - '0');
    }
  }
  return p;
}

// One UTF-8 character at the start of `bytes`: how many bytes it takes;
// kIncomplete while it is cut short. Bytes that are no character are
// passed over as kBadCharacter.
size_t typedCharacter(std::string_view bytes, char32_t& ch) {
  Utf8Character read = decodeUtf8(bytes);
  if (read.kind == Utf8Character::Kind::CutShort) return kIncomplete;
  ch = read.kind == Utf8Character::Kind::Character ? read.value : kBadCharacter;
  return read.length;
}

}  // namespace

std::vector<TermKey> EscapeDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<TermKey> out;
  while (!pending_.empty()) {
    size_t used = decodeOne(out);
    if (used == kIncomplete) break;
    pending_.erase(0, used);
  }
  return out;
}

std::vector<TermKey> EscapeDecoder::flush() {
  std::vector<TermKey> out;
  if (pending_ == std::string(1, kEsc)) {
    out.push_back(namedKey(K::Escape));
  } else if (pending_.size() == 2 && pending_[0] == kEsc && (pending_[1] == '[' || pending_[1] == 'O')) {
    out.push_back(character(char32_t(pending_[1]), Modifiers{false, true, false}));
  }
  pending_.clear();
  return out;
}

size_t EscapeDecoder::decodeOne(std::vector<TermKey>& out) {
  if (pending_[0] == kEsc) return decodeEscape(out);
  char32_t ch = 0;
  size_t used = typedCharacter(pending_, ch);
  if (used != kIncomplete && ch != kBadCharacter) out.push_back(character(ch));
  return used;
}

size_t EscapeDecoder::decodeEscape(std::vector<TermKey>& out) {
  if (pending_.size() < 2) return kIncomplete;
  char next = pending_[1];
  if (next == '[') return decodeCsi(out);
  if (next == 'O') return decodeSs3(out);
  if (next == kEsc) {  // Esc, then whatever the second one starts
    out.push_back(namedKey(K::Escape));
    return 1;
  }
  char32_t ch = 0;
  size_t used = typedCharacter(std::string_view(pending_).substr(1), ch);
  if (used == kIncomplete) return kIncomplete;
  if (ch != kBadCharacter) out.push_back(character(ch, Modifiers{false, true, false}));
  return 1 + used;
}

size_t EscapeDecoder::decodeCsi(std::vector<TermKey>& out) {
  // The Linux console's F1-F5: ESC [ [ A..E.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (pending_.size() < 4) return kIncomplete;
    char c = pending_[3];
    if (c >= 'A' && c <= 'E') out.push_back(namedKey(K(uint16_t(K::F1) + uint16_t(c - 'A'))));
    return 4;
  }
  // Parameter and intermediate bytes (20h-3Fh), then the final byte.
  size_t end = 2;
  while (end < pending_.size() && pending_[end] >= 0x20 && pending_[end] <= 0x3F) ++end;
  if (end == pending_.size()) return pending_.size() > kLongestSequence ? pending_.size() : kIncomplete;
  char final = pending_[end];
  auto p = parameters(std::string_view(pending_).substr(2, end - 2));
  Modifiers mods = modifiersOf(p[1]);
  std::optional<K> key;
  if (final == '~') {
    key = tildeKey(p[0]);
  } else if (final == 'Z') {
    key = K::Tab;
    mods.shift = true;
  } else {
    key = letterKey(final);
  }
  if (key) out.push_back(namedKey(*key, mods));
  return end + 1;
}

size_t EscapeDecoder::decodeSs3(std::vector<TermKey>& out) {
  if (pending_.size() < 3) return kIncomplete;
  size_t end = 2;
  // Some terminals put the modifier between: ESC O 5 P.
  while (end < pending_.size() && pending_[end] >= '0' && pending_[end] <= '9') ++end;
  if (end == pending_.size()) return kIncomplete;
  Modifiers mods = end > 2 ? modifiersOf(pending_[end - 1] - '0') : Modifiers{};
  if (auto key = letterKey(pending_[end])) out.push_back(namedKey(*key, mods));
  return end + 1;
}

}  // namespace host::terminal
