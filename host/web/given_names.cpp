#include "host/web/given_names.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <system_error>

namespace host::web {

namespace {

constexpr size_t kMostHostNameChars = 64;
constexpr size_t kDosBaseChars = 8, kDosExtensionChars = 3;
constexpr size_t kNumberedBaseChars = 6;
constexpr int kMostNumbers = 99;

std::string_view lastPart(std::string_view given) {
  size_t slash = given.find_last_of("/\\");
  return slash == std::string_view::npos ? given : given.substr(slash + 1);
}

bool isDosChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

std::string dosPart(std::string_view text, size_t most) {
  std::string part;
  for (char c : text) {
    char upper = char(std::toupper(static_cast<unsigned char>(c)));
    if (isDosChar(upper) && part.size() < most) part += upper;
  }
  return part;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

std::string hostFileName(std::string_view given) {
  std::string name;
  for (char c : lastPart(given)) {
    if (name.size() == kMostHostNameChars) break;
    bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    name += plain && !(c == '.' && name.empty()) ? c : '_';
  }
  return name.empty() ? "picture" : name;
}

std::string dosFileName(std::string_view given) {
  std::string_view last = lastPart(given);
  size_t dot = last.find_last_of('.');
  std::string base = dosPart(last.substr(0, dot), kDosBaseChars);
  std::string extension = dot == std::string_view::npos ? "" : dosPart(last.substr(dot + 1), kDosExtensionChars);
  if (base.empty()) base = "BILD";
  return extension.empty() ? base : base + "." + extension;
}

std::string freeDosName(const std::filesystem::path& folder, const std::string& dosName) {
  std::set<std::string> taken;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    taken.insert(upper(entry.path().filename().string()));
  }
  if (ec) throw std::runtime_error("cannot read the folder " + folder.string() + ": " + ec.message());
  if (!taken.count(dosName)) return dosName;
  size_t dot = dosName.find('.');
  std::string base = dosName.substr(0, std::min(dot, kNumberedBaseChars));
  std::string extension = dot == std::string::npos ? "" : dosName.substr(dot);
  for (int n = 1; n <= kMostNumbers; ++n) {
    std::string name = base + "~" + std::to_string(n) + extension;
    if (!taken.count(name)) return name;
  }
  throw std::runtime_error("no free name like " + dosName + " is left on the drive");
}

}  // namespace host::web
