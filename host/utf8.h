// Reading UTF-8 one character at a time, for scripts, typed bytes and the
// glyph names of code page 437. Only the shortest form of a character is
// UTF-8 (C0 80 is no way to write NUL), and it holds no surrogate halves
// and nothing past U+10FFFF. What a caller does with bytes that are no
// character (refuse the script, drop them, wait for more) is its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

struct Utf8Character {
  enum class Kind {
    Character,  // `value`, in `length` bytes
    CutShort,   // the bytes end inside a character that may still be whole
    Invalid,    // no character: `length` bytes to pass over, at least one
  };
  Kind kind = Kind::Invalid;
  char32_t value = 0;
  size_t length = 0;
};

// The character at the start of `bytes`, which are not empty. A sequence
// broken off by a byte that does not continue it passes over the bytes
// before that byte only, so that it is read again as a start.
Utf8Character decodeUtf8(std::string_view bytes);

}  // namespace host
