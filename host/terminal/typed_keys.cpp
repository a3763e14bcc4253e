#include "host/terminal/typed_keys.h"

#include <iterator>
#include <string>

#include "platform/bios/scan_codes.h"
#include "platform/video/cp437.h"

namespace host::terminal {

namespace {

using live::HostKey;
using live::KeyEvent;

constexpr char32_t kDelete = 0x7F;  // what most terminals send for Backspace
constexpr uint16_t kFirstKey = uint16_t(HostKey::A);
constexpr uint16_t kLastKey = uint16_t(HostKey::RightGui);

std::optional<uint8_t> cp437Of(char32_t ch) {
  if (ch < 0x20) return uint8_t(ch);  // control characters are Ctrl keys (or Enter, Tab...)
  return pc::unicodeToCp437(ch);
}

}  // namespace

std::optional<HostKey> hostKeyOfScan(uint8_t scan) {
  for (uint16_t usage = kFirstKey; usage <= kLastKey; ++usage) {
    auto codes = live::set1CodesOf(HostKey(usage));
    if (codes && codes->make.size() == 1 && codes->make[0] == scan) return HostKey(usage);
  }
  return std::nullopt;
}

std::vector<KeyEvent> strokeOf(HostKey key, Modifiers mods) {
  struct Held {
    bool on;
    HostKey key;
  } held[] = {{mods.ctrl, HostKey::LeftCtrl}, {mods.alt, HostKey::LeftAlt}, {mods.shift, HostKey::LeftShift}};
  std::vector<KeyEvent> events;
  for (const Held& h : held) {
    if (h.on) events.push_back({h.key, true});
  }
  events.push_back({key, true});
  events.push_back({key, false});
  for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
    if (it->on) events.push_back({it->key, false});
  }
  return events;
}

std::vector<KeyEvent> altKeypadOf(unsigned code) {
  std::vector<KeyEvent> events{{HostKey::LeftAlt, true}};
  for (char digit : std::to_string(code)) {
    auto key = HostKey(uint16_t(HostKey::Keypad1) + uint16_t(digit == '0' ? 9 : digit - '1'));
    events.push_back({key, true});
    events.push_back({key, false});
  }
  events.push_back({HostKey::LeftAlt, false});
  return events;
}

std::vector<KeyEvent> keyEventsOf(const TermKey& key) {
  if (key.kind == TermKey::Kind::Key) return strokeOf(key.key, key.modifiers);
  if (key.character == kDelete) return strokeOf(HostKey::Backspace, key.modifiers);
  std::optional<uint8_t> code = cp437Of(key.character);
  if (!code) return {};
  std::optional<pc::keys::KeyCodes> codes = pc::keys::keyForCharacter(*code);
  std::optional<HostKey> host = codes && codes->press.size() == 1 ? hostKeyOfScan(codes->press[0]) : std::nullopt;
  if (!host) return *code >= 0x20 ? altKeypadOf(*code) : std::vector<KeyEvent>{};
  Modifiers mods = key.modifiers;
  mods.shift = mods.shift || codes->needsShift;
  mods.ctrl = mods.ctrl || codes->needsCtrl;
  return strokeOf(*host, mods);
}

}  // namespace host::terminal
