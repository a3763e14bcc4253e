#include "platform/programs/show_arguments.h"

#include <vector>

namespace pc::programs {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    if (at > start) found.push_back(text.substr(start, at - start));
  }
  return found;
}

int digitValue(char c, int base) {
  int v = c >= '0' && c <= '9'   ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                 : 99;
  return v < base ? v : -1;
}

std::optional<uint8_t> number(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    int d = digitValue(c, base);
    if (d < 0) return std::nullopt;
    value = value * unsigned(base) + unsigned(d);
    if (value > 0xFF) return std::nullopt;
  }
  return uint8_t(value);
}

}  // namespace

std::optional<uint8_t> parseModeNumber(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return number(text.substr(2), 16);
  if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) return number(text.substr(0, text.size() - 1), 16);
  return number(text, 10);
}

std::string modeName(uint8_t mode) {
  if (mode < 10) return std::to_string(mode);
  constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{kHex[mode >> 4], kHex[mode & 15], 'h'};
}

ParsedArguments parseShowArguments(std::string_view tail) {
  std::vector<std::string_view> given = words(tail);
  ParsedArguments parsed;
  if (given.empty() || given.size() > 2) {
    parsed.error = ArgumentError::Usage;
    return parsed;
  }
  parsed.arguments.file = std::string(given[0]);
  if (given.size() == 2) {
    parsed.arguments.modeText = std::string(given[1]);
    parsed.arguments.mode = parseModeNumber(given[1]);
    if (!parsed.arguments.mode) parsed.error = ArgumentError::BadMode;
  }
  return parsed;
}

}  // namespace pc::programs
