#include "host/live/key_translator.h"

#include <algorithm>

namespace host::live {

namespace {

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& codes) { to.insert(to.end(), codes.begin(), codes.end()); }

bool isCtrl(HostKey k) { return k == HostKey::LeftCtrl || k == HostKey::RightCtrl; }
bool isAlt(HostKey k) { return k == HostKey::LeftAlt || k == HostKey::RightAlt; }

// Ctrl+Pause: the enhanced keyboard's Break, sent at the press only.
const Set1Codes kCtrlBreak{{0xE0, 0x46, 0xE0, 0xC6}, {}};
const Set1Codes kSystemRequest{{0x54}, {0xD4}};

}  // namespace

std::vector<uint8_t> KeyTranslator::translate(const KeyEvent& event, uint64_t nowMs) {
  if (event.repeat) return {};
  return event.pressed ? press(event.key, nowMs) : release(event.key);
}

const KeyTranslator::Held* KeyTranslator::find(HostKey key) const {
  auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  return it == held_.end() ? nullptr : &*it;
}

bool KeyTranslator::down(HostKey key) const { return find(key) != nullptr; }
bool KeyTranslator::ctrlDown() const { return down(HostKey::LeftCtrl) || down(HostKey::RightCtrl); }
bool KeyTranslator::altDown() const { return down(HostKey::LeftAlt) || down(HostKey::RightAlt); }
bool KeyTranslator::lifted(HostKey key) const { return std::find(lifted_.begin(), lifted_.end(), key) != lifted_.end(); }

std::optional<Set1Codes> KeyTranslator::codesFor(HostKey key) const {
  if (key == HostKey::Pause) return ctrlDown() ? std::optional(kCtrlBreak) : std::nullopt;
  if (key == HostKey::PrintScreen && altDown()) return kSystemRequest;
  return set1CodesOf(key);
}

// Ctrl+Alt+P: the PC sees the held Ctrl and Alt keys let go.
std::vector<uint8_t> KeyTranslator::liftModifiers() {
  std::vector<uint8_t> out;
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if ((isCtrl(it->key) || isAlt(it->key)) && !lifted(it->key)) {
      append(out, it->codes.brk);
      lifted_.push_back(it->key);
    }
  }
  return out;
}

std::vector<uint8_t> KeyTranslator::press(HostKey key, uint64_t nowMs) {
  if (down(key)) return {};  // a second press without a release: the host's repeat
  Held held{key, {}, false};
  std::vector<uint8_t> out;
  if (key == HostKey::P && ctrlDown() && altDown()) {
    out = liftModifiers();
    held.codes = *set1CodesOf(HostKey::PrintScreen);
    held.liftsModifiers = true;
  } else if (auto codes = codesFor(key)) {
    held.codes = *codes;
  } else {
    return {};
  }
  append(out, held.codes.make);
  bool typematic = !held.codes.brk.empty();  // Break is sent once
  held_.push_back(std::move(held));
  if (typematic) {
    repeating_ = key;
    nextRepeat_ = nowMs + timing_.delayMs;
  } else if (repeating_) {
    repeating_.reset();
  }
  return out;
}

std::vector<uint8_t> KeyTranslator::release(HostKey key) {
  auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  if (it == held_.end()) return {};
  Held held = std::move(*it);
  held_.erase(it);
  if (repeating_ == key) repeating_.reset();
  std::vector<uint8_t> out;
  if (lifted(key)) {
    lifted_.erase(std::find(lifted_.begin(), lifted_.end(), key));  // the PC saw it let go already
  } else {
    out = held.codes.brk;
  }
  if (held.liftsModifiers) {
    for (HostKey k : lifted_) append(out, find(k)->codes.make);
    lifted_.clear();
  }
  return out;
}

std::vector<uint8_t> KeyTranslator::repeatDue(uint64_t nowMs, bool pcTakesMore) {
  if (!repeating_ || nowMs < nextRepeat_) return {};
  while (nextRepeat_ <= nowMs) nextRepeat_ += std::max<uint64_t>(timing_.periodMs, 1);
  if (!pcTakesMore) return {};
  return find(*repeating_)->codes.make;
}

std::optional<uint64_t> KeyTranslator::nextRepeatMs() const {
  if (!repeating_) return std::nullopt;
  return nextRepeat_;
}

std::vector<uint8_t> KeyTranslator::releaseAll() {
  std::vector<uint8_t> out;
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if (!lifted(it->key)) append(out, it->codes.brk);
  }
  held_.clear();
  lifted_.clear();
  repeating_.reset();
  return out;
}

}  // namespace host::live
