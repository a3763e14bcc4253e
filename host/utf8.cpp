#include "host/utf8.h"

#include <array>
#include <cstdint>

namespace host {

namespace {

// The bytes of a character by its first byte; 0 for a byte that starts none.
size_t lengthByLead(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

bool isUnicodeScalar(char32_t value, size_t length) {
  // The smallest value each length writes; below it a shorter form exists.
  constexpr std::array<char32_t, 5> kShortest{0, 0, 0x80, 0x800, 0x10000};
  return value >= kShortest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

}  // namespace

Utf8Character decodeUtf8(std::string_view bytes) {
  using Kind = Utf8Character::Kind;
  const auto lead = uint8_t(bytes[0]);
  const size_t length = lengthByLead(lead);
  if (length == 0) return {Kind::Invalid, 0, 1};
  char32_t value = length == 1 ? lead : char32_t(lead & (0x7F >> length));
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Kind::CutShort, 0, 0};
    const auto b = uint8_t(bytes[i]);
    if ((b & 0xC0) != 0x80) return {Kind::Invalid, 0, i};
    value = value << 6 | (b & 0x3F);
  }
  if (!isUnicodeScalar(value, length)) return {Kind::Invalid, 0, length};
  return {Kind::Character, value, length};
}

}  // namespace host
