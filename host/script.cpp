/*
 * Turns a script's text into commands, one a line, and their words into numbers, addresses or code
 * page 437 bytes. parseScriptChecked cuts the text into lines, skips blank ones and comments, and
 * has parseLine split the others into a name and words. It reports the first bad line in its
 * result, while numberArg and toCp437 throw ScriptError to their caller, and parseNumber and
 * parseSegOff return nullopt. A quoted word also carries units, through which toCp437 tells
 * characters from raw bytes.
 */
#include "host/script.h"

#include <cctype>
#include <charconv>

#include "host/utf8.h"
#include "platform/video/cp437.h"

namespace host {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one UTF-8 character at text[i]; advances i. A script of bytes
// that are no character is refused, not read around.
int32_t nextCharacter(std::string_view text, size_t& i) {
  Utf8Character ch = decodeUtf8(text.substr(i));
  if (ch.kind != Utf8Character::Kind::Character) throw ScriptError("the text is not valid UTF-8");
  // Moves on by the encoded length, so callers can loop until i reaches the end of the text.
  i += ch.length;
  return int32_t(ch.value);
}

// The whole line must be UTF-8, whatever command it holds.
void checkUtf8(std::string_view line) {
  for (size_t i = 0; i < line.size();) nextCharacter(line, i);
}

// Reads a quoted word starting at the opening quote text[i].
Word readQuoted(std::string_view text, size_t& i) {
  Word w;
  w.quoted = true;
  ++i;
  for (;;) {
    if (i >= text.size()) throw ScriptError("a quoted word has no closing quote");
    char c = text[i];
    if (c == '"') {
      ++i;
      break;
    }
    if (c == '\\') {
      if (i + 1 >= text.size()) throw ScriptError("a backslash ends the line");
      char e = text[i + 1];
      if (e == '"' || e == '\\') {
        w.units.push_back(e);
        pc::appendUtf8(w.text, char32_t(e));
        i += 2;
      } else if (e == 'x') {
        // A digit past the end of the line counts as -1, like a character that is no hexadecimal
        // digit, so one test refuses both.
        int hi = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        int lo = i + 3 < text.size() ? hexValue(text[i + 3]) : -1;
        if (hi < 0 || lo < 0) throw ScriptError("\\x needs two hexadecimal digits");
        int b = hi * 16 + lo;
        // Raw bytes are stored below zero to keep them apart from code points: \x41 is byte 65 and
        // becomes -66, and \x00 becomes -1. The word's text gets the bare byte and so need not be
        // valid UTF-8.
        w.units.push_back(-1 - b);
        w.text += char(b);
        i += 4;
      } else {
        throw ScriptError(std::string("unknown escape \\") + e);
      }
      continue;
    }
    int32_t cp = nextCharacter(text, i);
    w.units.push_back(cp);
    pc::appendUtf8(w.text, char32_t(cp));
  }
  // Refuses "a"b, which would otherwise pass as two words; a comment may follow the quote
  // directly.
  if (i < text.size() && !isBlank(text[i]) && text[i] != '#') {
    throw ScriptError("a quoted word must be followed by a blank");
  }
  return w;
}

Command parseLine(std::string_view line, int number) {
  Command c;
  c.line = number;
  c.source = std::string(line);
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && isBlank(line[i])) ++i;
  };
  skipBlanks();
  // The command name.
  size_t start = i;
  while (i < line.size() && !isBlank(line[i]) && line[i] != '#') ++i;
  c.name = std::string(line.substr(start, i - start));
  // Returns before any word is split, so quotes, backslashes and # stay in rest and args stays
  // empty. Just one blank is dropped; further ones belong to rest.
  if (c.name == "run") {
    // Everything after "run " as it stands.
    if (i < line.size() && isBlank(line[i])) ++i;
    c.rest = std::string(line.substr(i));
    return c;
  }
  for (;;) {
    skipBlanks();
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      c.args.push_back(readQuoted(line, i));
      continue;
    }
    // A bare word also ends at a quote, so a"b" gives two arguments, a and b. Backslashes have no
    // meaning here.
    start = i;
    while (i < line.size() && !isBlank(line[i]) && line[i] != '#' && line[i] != '"') ++i;
    Word w;
    w.text = std::string(line.substr(start, i - start));
    c.args.push_back(std::move(w));
  }
  return c;
}

bool isBlankOrComment(std::string_view line) {
  for (char ch : line) {
    if (ch == '#') return true;
    if (!isBlank(ch)) return false;
  }
  return true;
}

}  // namespace

ParseResult parseScriptChecked(std::string_view text) {
  ParseResult result;
  int number = 0;
  size_t pos = 0;
  // The test is <= so that empty text, or what follows a final newline, still counts as a line; it
  // is blank, and the break ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    pos = end + 1;
    // Comes before the UTF-8 check, so a line holding only a comment may contain any bytes,
    // whereas a comment behind a command is checked with its line.
    if (isBlankOrComment(line)) {
      if (end == text.size()) break;
      continue;
    }
    try {
      checkUtf8(line);
      result.commands.push_back(parseLine(line, number));
    } catch (const ScriptError& e) {
      // The commands of earlier lines stay in the result beside the error.
      result.error = LineError{number, e.reason()};
      return result;
    }
    if (end == text.size()) break;
  }
  return result;
}

std::optional<uint64_t> parseNumber(std::string_view w) {
  if (w.empty()) return std::nullopt;
  int base = 10;
  // 1Fh and 0x1F both give 31, while 10 without a mark is decimal. The two marks do not combine:
  // 0x10h loses its prefix and then fails on the h.
  if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    w.remove_prefix(2);
    base = 16;
  } else if (w.size() > 1 && (w.back() == 'h' || w.back() == 'H')) {
    w.remove_suffix(1);
    base = 16;
  }
  uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value, base);
  // The whole word must be digits of the base; a sign, trailing characters or a value beyond 64
  // bits give nullopt.
  if (ec != std::errc() || ptr != w.data() + w.size()) return std::nullopt;
  return value;
}

uint64_t numberArg(const Command& c, size_t index, uint64_t max) {
  if (index >= c.args.size()) throw ScriptError(c.name + ": a number is missing");
  const Word& w = c.args[index];
  // A quoted word is text even when it holds digits, so it is refused as a number.
  auto v = w.quoted ? std::nullopt : parseNumber(w.text);
  if (!v) throw ScriptError("bad number \"" + w.text + "\"");
  if (*v > max) throw ScriptError("number " + w.text + " is out of range (at most " + std::to_string(max) + ")");
  return *v;
}

std::optional<SegOff> parseSegOff(std::string_view w) {
  size_t colon = w.find(':');
  // Each side needs one to four digits, which also guarantees that the value fits 16 bits. 40:17
  // gives segment 0x40 and offset 0x17, hexadecimal without any mark.
  if (colon == std::string_view::npos || colon == 0 || colon > 4 || w.size() - colon - 1 == 0 ||
      w.size() - colon - 1 > 4) {
    return std::nullopt;
  }
  auto parse = [](std::string_view s) -> std::optional<uint16_t> {
    unsigned v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return uint16_t(v);
  };
  auto seg = parse(w.substr(0, colon));
  auto off = parse(w.substr(colon + 1));
  if (!seg || !off) return std::nullopt;
  return SegOff{*seg, *off};
}

std::string toCp437(const Word& word) {
  if (!word.quoted) {
    std::string out;
    for (size_t i = 0; i < word.text.size();) {
      int32_t cp = nextCharacter(word.text, i);
      auto b = pc::unicodeToCp437(char32_t(cp));
      if (!b) throw ScriptError("code page 437 has no character for \"" + word.text + "\"");
      out += char(*b);
    }
    return out;
  }
  std::string out;
  for (int32_t unit : word.units) {
    if (unit < 0) {
      // Undoes the coding of readQuoted: -66 gives byte 65 again, which goes out without a code
      // page lookup.
      out += char(-1 - unit);
      continue;
    }
    auto b = pc::unicodeToCp437(char32_t(unit));
    if (!b) {
      std::string ch;
      pc::appendUtf8(ch, char32_t(unit));
      throw ScriptError("code page 437 has no character \"" + ch + "\"");
    }
    out += char(*b);
  }
  return out;
}

}  // namespace host
