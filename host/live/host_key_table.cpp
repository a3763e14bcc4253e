// Host keys (USB HID usage IDs) to the PC's set-1 scan codes.
#include <algorithm>
#include <array>

#include "host/live/host_keys.h"
#include "platform/bios/scan_codes.h"

namespace host::live {

namespace {

struct Row {
  HostKey key;
  uint8_t code;
  bool extended;  // sent after E0h
};

using K = HostKey;
constexpr std::array kRows{
    Row{K::A, 0x1E, false},         Row{K::B, 0x30, false},           Row{K::C, 0x2E, false},
    Row{K::D, 0x20, false},         Row{K::E, 0x12, false},           Row{K::F, 0x21, false},
    Row{K::G, 0x22, false},         Row{K::H, 0x23, false},           Row{K::I, 0x17, false},
    Row{K::J, 0x24, false},         Row{K::K, 0x25, false},           Row{K::L, 0x26, false},
    Row{K::M, 0x32, false},         Row{K::N, 0x31, false},           Row{K::O, 0x18, false},
    Row{K::P, 0x19, false},         Row{K::Q, 0x10, false},           Row{K::R, 0x13, false},
    Row{K::S, 0x1F, false},         Row{K::T, 0x14, false},           Row{K::U, 0x16, false},
    Row{K::V, 0x2F, false},         Row{K::W, 0x11, false},           Row{K::X, 0x2D, false},
    Row{K::Y, 0x15, false},         Row{K::Z, 0x2C, false},           Row{K::Digit1, 0x02, false},
    Row{K::Digit2, 0x03, false},    Row{K::Digit3, 0x04, false},      Row{K::Digit4, 0x05, false},
    Row{K::Digit5, 0x06, false},    Row{K::Digit6, 0x07, false},      Row{K::Digit7, 0x08, false},
    Row{K::Digit8, 0x09, false},    Row{K::Digit9, 0x0A, false},      Row{K::Digit0, 0x0B, false},
    Row{K::Enter, 0x1C, false},     Row{K::Escape, 0x01, false},      Row{K::Backspace, 0x0E, false},
    Row{K::Tab, 0x0F, false},       Row{K::Space, 0x39, false},       Row{K::Minus, 0x0C, false},
    Row{K::Equals, 0x0D, false},    Row{K::LeftBracket, 0x1A, false}, Row{K::RightBracket, 0x1B, false},
    Row{K::Backslash, 0x2B, false}, Row{K::NonUsHash, 0x2B, false},   Row{K::Semicolon, 0x27, false},
    Row{K::Apostrophe, 0x28, false}, Row{K::Grave, 0x29, false},      Row{K::Comma, 0x33, false},
    Row{K::Period, 0x34, false},    Row{K::Slash, 0x35, false},       Row{K::CapsLock, 0x3A, false},
    Row{K::F1, 0x3B, false},        Row{K::F2, 0x3C, false},          Row{K::F3, 0x3D, false},
    Row{K::F4, 0x3E, false},        Row{K::F5, 0x3F, false},          Row{K::F6, 0x40, false},
    Row{K::F7, 0x41, false},        Row{K::F8, 0x42, false},          Row{K::F9, 0x43, false},
    Row{K::F10, 0x44, false},       Row{K::F11, 0x57, false},         Row{K::F12, 0x58, false},
    Row{K::ScrollLock, 0x46, false}, Row{K::Insert, 0x52, true},      Row{K::Home, 0x47, true},
    Row{K::PageUp, 0x49, true},     Row{K::Delete, 0x53, true},       Row{K::End, 0x4F, true},
    Row{K::PageDown, 0x51, true},   Row{K::Right, 0x4D, true},        Row{K::Left, 0x4B, true},
    Row{K::Down, 0x50, true},       Row{K::Up, 0x48, true},           Row{K::NumLock, 0x45, false},
    Row{K::KeypadDivide, 0x35, true}, Row{K::KeypadMultiply, 0x37, false}, Row{K::KeypadMinus, 0x4A, false},
    Row{K::KeypadPlus, 0x4E, false}, Row{K::KeypadEnter, 0x1C, true}, Row{K::Keypad1, 0x4F, false},
    Row{K::Keypad2, 0x50, false},   Row{K::Keypad3, 0x51, false},     Row{K::Keypad4, 0x4B, false},
    Row{K::Keypad5, 0x4C, false},   Row{K::Keypad6, 0x4D, false},     Row{K::Keypad7, 0x47, false},
    Row{K::Keypad8, 0x48, false},   Row{K::Keypad9, 0x49, false},     Row{K::Keypad0, 0x52, false},
    Row{K::KeypadPeriod, 0x53, false}, Row{K::NonUsBackslash, 0x56, false}, Row{K::LeftCtrl, 0x1D, false},
    Row{K::LeftShift, 0x2A, false}, Row{K::LeftAlt, 0x38, false},     Row{K::RightCtrl, 0x1D, true},
    Row{K::RightShift, 0x36, false}, Row{K::RightAlt, 0x38, true},
};

}  // namespace

std::optional<Set1Codes> set1CodesOf(HostKey key) {
  using pc::keys::kBreakBit;
  using pc::keys::kExtendedPrefix;
  if (key == HostKey::PrintScreen) {
    // As an enhanced keyboard sends it: a fake left Shift around E0 37.
    return Set1Codes{{kExtendedPrefix, 0x2A, kExtendedPrefix, 0x37}, {kExtendedPrefix, 0xB7, kExtendedPrefix, 0xAA}};
  }
  const auto* row = std::find_if(kRows.begin(), kRows.end(), [key](const Row& r) { return r.key == key; });
  if (row == kRows.end()) return std::nullopt;
  auto brk = uint8_t(row->code | kBreakBit);
  if (row->extended) return Set1Codes{{kExtendedPrefix, row->code}, {kExtendedPrefix, brk}};
  return Set1Codes{{row->code}, {brk}};
}

}  // namespace host::live
