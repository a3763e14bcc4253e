// The keys of the simulated keyboard: the scan codes it sends for typed
// characters, and what the keyboard BIOS stores for each scan code. (The
// names the session scripts give keys are the host's: host/key_names.h.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc::keys {

constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;

constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kCtrl = 0x1D;
constexpr uint8_t kLeftShift = 0x2A;
constexpr uint8_t kRightShift = 0x36;
constexpr uint8_t kKeypadStar = 0x37;  // the print-screen key with prefix E0
constexpr uint8_t kAlt = 0x38;
constexpr uint8_t kCapsLock = 0x3A;
constexpr uint8_t kNumLock = 0x45;
constexpr uint8_t kScrollLock = 0x46;  // Break with Ctrl
constexpr uint8_t kKeypadFirst = 0x47;
constexpr uint8_t kKeypadLast = 0x53;
constexpr uint8_t kInsert = 0x52;
constexpr uint8_t kDelete = 0x53;

// The key word (scan code and character) stored for a scan code in each
// shift state; kNoKey where the key gives nothing.
constexpr uint16_t kNoKey = 0xFFFF;
struct KeyWords {
  uint16_t normal, shifted, ctrl, alt;
};
// For scan codes 01h-53h; nullptr for others and for the shift and lock keys.
const KeyWords* keyWords(uint8_t scan);
bool isLetterKey(uint8_t scan);
// The digit a keypad key gives with NumLock, or -1; and the key of a digit.
int keypadDigit(uint8_t scan);
uint8_t keypadKeyForDigit(unsigned digit);

// One key of a script: the codes for pressing and for releasing it, and the
// modifiers it needs (a capital letter needs Shift).
struct KeyCodes {
  std::vector<uint8_t> press;
  std::vector<uint8_t> release;
  bool needsShift = false;
  bool needsCtrl = false;
};

std::optional<KeyCodes> keyForCharacter(uint8_t cp437);
// A plain key by its scan code (make code, and make code | 80h).
KeyCodes plainKey(uint8_t scan);

}  // namespace pc::keys
