#include "platform/dos/shell_environment.h"

#include <algorithm>

namespace pc::dos::shell {

namespace {

constexpr uint16_t kPrefixEnvironment = 0x2C;
constexpr uint16_t kParagraph = 16;
// A block COMMAND.COM makes for its environment holds at least this much
// (the 160 bytes of DOS 3.3's default).
constexpr size_t kLeastBlockBytes = 160;
constexpr size_t kMostBlockBytes = 32768;
constexpr uint8_t kDos = 0x21;

// "NAME=value" strings of a block's contents, up to the empty one.
std::vector<std::string> stringsOf(std::string_view bytes, size_t& end) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size() && bytes[at] != '\0') {
    size_t nul = std::min(bytes.find('\0', at), bytes.size());
    out.emplace_back(bytes.substr(at, nul - at));
    at = nul + 1;
  }
  end = std::min(at + 1, bytes.size());
  return out;
}

// The count word and program name behind the strings, if they are there.
std::string programNameOf(std::string_view bytes, size_t from) {
  if (from + 2 > bytes.size() || bytes[from] != '\x01' || bytes[from + 1] != '\0') return {};
  size_t nul = bytes.find('\0', from + 2);
  return nul == std::string_view::npos ? std::string{} : std::string(bytes.substr(from, nul + 1 - from));
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

uint16_t ShellEnvironment::segment() const { return dos_.machine().read16(dos_.dataSegment(), kPrefixEnvironment); }

// The size of the block, from its memory control block.
size_t ShellEnvironment::capacity() const {
  return size_t(dos_.machine().read16(uint16_t(segment() - 1), 3)) * kParagraph;
}

std::string ShellEnvironment::contents() const {
  Machine& m = dos_.machine();
  std::string bytes(std::min(capacity(), kMostBlockBytes), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(m.read8(segment(), uint16_t(i)));
  return bytes;
}

std::vector<std::string> ShellEnvironment::strings() const {
  size_t end = 0;
  return stringsOf(contents(), end);
}

std::optional<std::string> ShellEnvironment::value(std::string_view name) const {
  for (const std::string& entry : strings()) {
    if (nameOf(entry) == name) return entry.substr(entry.find('=') + 1);
  }
  return std::nullopt;
}

bool ShellEnvironment::set(std::string_view name, std::string_view text) const {
  std::string old = contents();
  size_t end = 0;
  std::vector<std::string> entries = stringsOf(old, end);
  std::erase_if(entries, [&](const std::string& entry) { return nameOf(entry) == name; });
  if (!text.empty()) entries.push_back(std::string(name) + "=" + std::string(text));
  std::string bytes;
  for (const std::string& entry : entries) bytes += entry + '\0';
  bytes += '\0';
  bytes += programNameOf(old, end);
  return store(bytes);
}

// Into the block when it fits; else into a new block of its own, the old
// one given back to DOS.
bool ShellEnvironment::store(const std::string& bytes) const {
  Machine& m = dos_.machine();
  uint16_t target = segment();
  if (bytes.size() > capacity()) {
    if (bytes.size() > kMostBlockBytes) return false;
    Regs r;
    r.setAh(0x48);
    r.bx = uint16_t((std::max(bytes.size(), kLeastBlockBytes) + kParagraph - 1) / kParagraph);
    m.intr(kDos, r);
    if (r.carry()) return false;
    target = r.ax;
    dos_.freeMemory(segment());
    m.write16(dos_.dataSegment(), kPrefixEnvironment, target);
  }
  for (size_t i = 0; i < capacity(); ++i) m.write8(target, uint16_t(i), i < bytes.size() ? uint8_t(bytes[i]) : 0);
  return true;
}

}  // namespace pc::dos::shell
