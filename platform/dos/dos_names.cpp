#include "platform/dos/dos_names.h"

#include <algorithm>
#include <array>

namespace pc::dos {

namespace {

// Punctuation DOS allows in file names besides letters and digits.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

constexpr std::array<std::string_view, 12> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool isNameCharacter(unsigned char c) {
  if (c >= 0x80) return true;  // code page 437 letters
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  return kNamePunctuation.find(char(c)) != std::string_view::npos;
}

bool validPart(std::string_view part, size_t maxLength) {
  if (part.size() > maxLength) return false;
  return std::all_of(part.begin(), part.end(), [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return out;
}

std::string canonicalComponent(std::string_view component) {
  std::string upper = upperAscii(component);
  size_t dot = upper.find('.');
  std::string_view base = std::string_view(upper).substr(0, dot);
  std::string_view ext = dot == std::string::npos ? std::string_view() : std::string_view(upper).substr(dot + 1);
  if (base.empty() || !validPart(base, 8) || !validPart(ext, 3)) return {};
  std::string out(base);
  if (!ext.empty()) {
    out += '.';
    out += ext;
  }
  return out;
}

bool isDeviceName(std::string_view canonical) {
  std::string_view base = canonical.substr(0, canonical.find('.'));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end();
}

ParsedPath parseDosPath(std::string_view name) {
  ParsedPath result;
  if (name.size() >= 2 && name[1] == ':') {
    if (name[0] != 'C' && name[0] != 'c') return {kPathNotFound, {}};
    name.remove_prefix(2);
  }
  if (name.empty()) return {kPathNotFound, {}};
  if (name.front() == '\\') {
    result.path.absolute = true;
    name.remove_prefix(1);
    if (name.empty()) return result;  // the root itself
  }
  while (true) {
    size_t slash = name.find('\\');
    std::string_view part = name.substr(0, slash);
    std::string canonical = canonicalComponent(part);
    if (canonical.empty()) return {kPathNotFound, {}};
    if (isDeviceName(canonical)) return {kAccessDenied, {}};
    result.path.components.push_back(std::move(canonical));
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  return result;
}

}  // namespace pc::dos
