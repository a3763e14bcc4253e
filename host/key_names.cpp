#include "host/key_names.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

using pc::keys::KeyCodes;

struct NamedKey {
  const char* name;
  uint8_t scan;
};

constexpr NamedKey kNamedKeys[] = {
    {"esc", 0x01},   {"enter", 0x1C}, {"up", 0x48},        {"down", 0x50},     {"left", 0x4B},       {"right", 0x4D},
    {"space", 0x39}, {"tab", 0x0F},   {"backspace", 0x0E}, {"f1", 0x3B},       {"f2", 0x3C},         {"f3", 0x3D},
    {"f4", 0x3E},    {"f5", 0x3F},    {"f6", 0x40},        {"f7", 0x41},       {"f8", 0x42},         {"f9", 0x43},
    {"f10", 0x44},   {"kp0", 0x52},   {"kp1", 0x4F},       {"kp2", 0x50},      {"kp3", 0x51},        {"kp4", 0x4B},
    {"kp5", 0x4C},   {"kp6", 0x4D},   {"kp7", 0x47},       {"kp8", 0x48},      {"kp9", 0x49},        {"kp+", 0x4E},
    {"kp-", 0x4A},   {"kp*", 0x37},   {"numlock", 0x45},   {"capslock", 0x3A}, {"scrolllock", 0x46},
};

constexpr NamedKey kModifiers[] = {
    {"shift", pc::keys::kLeftShift}, {"lshift", pc::keys::kLeftShift}, {"rshift", pc::keys::kRightShift},
    {"ctrl", pc::keys::kCtrl},       {"alt", pc::keys::kAlt},
};

// Keys of the enhanced keyboard that send E0-prefixed codes.
struct ExtendedKey {
  const char* name;
  std::vector<uint8_t> press, release;
};

const std::vector<ExtendedKey>& extendedKeys() {
  static const std::vector<ExtendedKey> keys{
      // The print-screen key sends a fake left Shift around its own code;
      // the BIOS ignores the fake Shift.
      {"prtsc", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      // Pause/Break sends these while Ctrl is held; the BIOS reads them as
      // Break only together with Ctrl.
      {"break", {0xE0, 0x46}, {0xE0, 0xC6}},
  };
  return keys;
}

std::string lower(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::vector<std::string> allNames() {
  std::vector<std::string> names;
  for (const NamedKey& k : kNamedKeys) names.emplace_back(k.name);
  for (const ExtendedKey& k : extendedKeys()) names.emplace_back(k.name);
  for (const NamedKey& k : kModifiers) names.emplace_back(k.name);
  return names;
}

size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<KeyCodes> keyByName(std::string_view name) {
  if (name.size() == 1) {
    auto c = uint8_t(name[0]);
    if (c >= 0x21 && c <= 0x7E) return pc::keys::keyForCharacter(c);
    return std::nullopt;
  }
  std::string key = lower(name);
  for (const NamedKey& k : kNamedKeys) {
    if (key == k.name) return pc::keys::plainKey(k.scan);
  }
  for (const ExtendedKey& k : extendedKeys()) {
    if (key == k.name) return KeyCodes{k.press, k.release};
  }
  return std::nullopt;
}

std::optional<uint8_t> modifierByName(std::string_view name) {
  std::string key = lower(name);
  for (const NamedKey& k : kModifiers) {
    if (key == k.name) return k.scan;
  }
  return std::nullopt;
}

std::vector<std::string> nearestKeyNames(std::string_view name) {
  std::string key = lower(name);
  std::vector<std::pair<size_t, std::string>> scored;
  for (std::string& known : allNames()) {
    size_t d = editDistance(key, known);
    if (d <= 2 || (key.size() >= 2 && known.rfind(key, 0) == 0)) scored.emplace_back(d, std::move(known));
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (size_t i = 0; i < scored.size() && i < 3; ++i) nearest.push_back(scored[i].second);
  return nearest;
}

std::vector<std::string> splitKeyNames(std::string_view word) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i < word.size()) {
    // A "+" where a name begins is the plus key itself.
    size_t end = word[i] == '+' ? i + 1 : word.find('+', i);
    if (end == std::string_view::npos) end = word.size();
    // "kp" followed by a "+" that ends the word or a name is "kp+".
    bool nameEndsInPlus = end < word.size() && word[end] == '+' && end > i &&
                          (end + 1 == word.size() || word[end + 1] == '+') &&
                          keyByName(word.substr(i, end + 1 - i)).has_value();
    if (nameEndsInPlus) ++end;
    names.emplace_back(word.substr(i, end - i));
    i = end;
    if (i < word.size() && word[i] == '+') {
      ++i;  // the separator
      if (i == word.size()) names.emplace_back();  // "shift+" names no key
    }
  }
  if (names.empty()) names.emplace_back();
  return names;
}

}  // namespace host
