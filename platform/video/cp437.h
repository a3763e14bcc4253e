// Code page 437, the character set of the PC's ROM fonts, and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph of a character byte as UTF-8 (01h-1Fh and 7Fh as their
// symbols: smileys, arrows, the house; 00h as a blank).
const char* cp437ToUtf8(uint8_t code);

// The character byte showing `ch`, if code page 437 has it. A space maps
// to 20h; control characters below 20h other than 0 have no byte.
std::optional<uint8_t> unicodeToCp437(char32_t ch);

// Appends `ch` to `out` encoded as UTF-8 (one to four bytes).
void appendUtf8(std::string& out, char32_t ch);

}  // namespace pc
