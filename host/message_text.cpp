#include "host/message_text.h"

#include "platform/hex.h"

namespace host {

namespace {

// The length of the valid UTF-8 character at text[i] (shortest form, no
// surrogates, at most U+10FFFF), or 0.
size_t utf8Length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return k < text.size() ? unsigned(uint8_t(text[k])) : 0u; };
  unsigned b0 = byte(i);
  if (b0 < 0x80) return 1;
  size_t length = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
  if (length == 0) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) >> 6) != 2) return 0;
  }
  unsigned b1 = byte(i + 1);
  if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F) || (b0 == 0xF0 && b1 < 0x90) ||
      (b0 == 0xF4 && b1 > 0x8F)) {
    return 0;
  }
  return length;
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

std::string printableMessage(std::string_view message) {
  std::string out;
  size_t wordLength = 0;  // bytes of the current word shown so far
  size_t wordStart = 0;   // where the word began in `message`
  for (size_t i = 0; i < message.size();) {
    char c = message[i];
    if (isBlank(c)) {
      wordLength = 0;
      wordStart = i + 1;
      out += c;
      ++i;
      continue;
    }
    size_t length = utf8Length(message, i);
    if (wordLength >= kLongestShownWord) {
      size_t end = message.find(' ', i);
      if (end == std::string_view::npos) end = message.size();
      out += "... (" + std::to_string(end - wordStart) + " bytes)";
      i = end;
      continue;
    }
    if (length == 0 || uint8_t(c) < 0x20 || c == 0x7F) {
      out += "<" + pc::hex2(uint8_t(c)) + ">";
      ++i;
    } else {
      out.append(message.substr(i, length));
      i += length;
    }
    ++wordLength;
  }
  return out;
}

}  // namespace host
