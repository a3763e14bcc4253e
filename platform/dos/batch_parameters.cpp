#include "platform/dos/batch_parameters.h"

#include <algorithm>

#include "platform/dos/dos_names.h"

namespace pc::dos {

namespace {

constexpr size_t kParameterCount = 10;

// What separates the words of a command line.
bool isDelimiter(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

}  // namespace

BatchParameters::BatchParameters(std::string_view commandLine) {
  size_t at = 0;
  while (at < commandLine.size()) {
    while (at < commandLine.size() && isDelimiter(commandLine[at])) ++at;
    size_t end = at;
    while (end < commandLine.size() && !isDelimiter(commandLine[end])) ++end;
    if (end > at) words_.emplace_back(commandLine.substr(at, end - at));
    at = end;
  }
}

std::string_view BatchParameters::at(size_t n) const {
  if (n >= kParameterCount || first_ + n >= words_.size()) return {};
  return words_[first_ + n];
}

void BatchParameters::shift() { first_ = std::min(first_ + 1, words_.size()); }

std::string expandBatchLine(std::string_view line, const BatchParameters& parameters, const VariableLookup& variable) {
  std::string out;
  size_t at = 0;
  while (at < line.size()) {
    char c = line[at];
    if (c != '%') {
      out += c;
      ++at;
      continue;
    }
    if (at + 1 == line.size()) break;  // a % ending the line is dropped
    char next = line[at + 1];
    if (next == '%') {
      out += '%';
      at += 2;
    } else if (next >= '0' && next <= '9') {
      out += parameters.at(size_t(next - '0'));
      at += 2;
    } else {
      size_t close = line.find('%', at + 1);
      if (close == std::string_view::npos) {
        out += line.substr(at + 1);  // no closing %: the text stays, the % goes
        break;
      }
      if (std::optional<std::string> value = variable(upperAscii(line.substr(at + 1, close - at - 1)))) out += *value;
      at = close + 1;
    }
  }
  return out;
}

}  // namespace pc::dos
