#include "host/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace host {
namespace {

using Kind = Utf8Character::Kind;

TEST(Utf8, ReadsOneCharacterOrSaysWhatTheBytesAre) {
  using namespace std::string_view_literals;
  struct Case {
    const char* what;
    std::string_view bytes;
    Kind kind;
    char32_t value;
    size_t length;
  } cases[] = {
      {"ASCII, the rest left", "ab"sv, Kind::Character, U'a', 1},
      {"NUL", "\0"sv, Kind::Character, 0, 1},
      {"two bytes", "\xC3\xA4"sv, Kind::Character, U'ä', 2},
      {"three bytes", "\xE2\x82\xAC"sv, Kind::Character, U'€', 3},
      {"four bytes", "\xF0\x9D\x84\x9E"sv, Kind::Character, 0x1D11E, 4},
      {"the last character", "\xF4\x8F\xBF\xBF"sv, Kind::Character, 0x10FFFF, 4},
      {"cut after the lead", "\xC3"sv, Kind::CutShort, 0, 0},
      {"cut after a continuation", "\xE2\x82"sv, Kind::CutShort, 0, 0},
      {"a continuation byte alone", "\x80"sv, Kind::Invalid, 0, 1},
      {"a byte that starts nothing", "\xFF"sv, Kind::Invalid, 0, 1},
      // The byte that breaks a sequence is read again as a start.
      {"broken after the lead", "\xC3" "a"sv, Kind::Invalid, 0, 1},
      {"broken after a continuation", "\xE2\x82" "a"sv, Kind::Invalid, 0, 2},
      {"broken before the bytes end", "\xE2" "a"sv, Kind::Invalid, 0, 1},
      {"overlong NUL", "\xC0\x80"sv, Kind::Invalid, 0, 2},
      {"overlong slash", "\xE0\x80\xAF"sv, Kind::Invalid, 0, 3},
      {"overlong in four bytes", "\xF0\x8F\xBF\xBF"sv, Kind::Invalid, 0, 4},
      {"a surrogate half", "\xED\xA0\x80"sv, Kind::Invalid, 0, 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80"sv, Kind::Invalid, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Utf8Character ch = decodeUtf8(c.bytes);
    EXPECT_EQ(ch.kind, c.kind);
    EXPECT_EQ(ch.length, c.length);
    if (c.kind == Kind::Character) {
      EXPECT_EQ(ch.value, c.value);
    }
  }
}

}  // namespace
}  // namespace host
