// Scan codes to shift states and key words, as an AT keyboard BIOS does
// for an enhanced keyboard: Ctrl+Enter gives 0Ah with scan code 1Ch,
// Ctrl+Break empties the buffer, calls interrupt 1Bh and stores 0000h,
// digits typed on the keypad while Alt is held give one character with
// scan code 0 when Alt is released, and the print-screen key (E0 37, or
// Shift with keypad * on a keyboard without bit 4 of 0040:0096) raises
// interrupt 5 after the end of interrupt, with interrupts enabled, so keys
// keep coming while the screen prints.
#include "platform/bios/bios_data_area.h"
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/keyboard_buffer.h"
#include "platform/bios/scan_codes.h"

namespace pc {

namespace {

constexpr uint16_t kDataPort = 0x60;
constexpr uint8_t kPrintScreenInterrupt = 0x05;
constexpr uint8_t kBreakInterrupt = 0x1B;

enum class After { Nothing, PrintScreen };

class ScanCodeDecoder {
 public:
  explicit ScanCodeDecoder(Machine& m) : m_(m), area_(m) {}

  After decode(uint8_t code) {
    if (code == keys::kExtendedPrefix) {
      area_.setBits(bda::kKeyboardFlags3, bda::kLastCodeE0, true);
      return After::Nothing;
    }
    bool extended = area_.byte(bda::kKeyboardFlags3) & bda::kLastCodeE0;
    area_.setBits(bda::kKeyboardFlags3, bda::kLastCodeE0, false);
    auto scan = uint8_t(code & ~keys::kBreakBit);
    bool isBreak = code & keys::kBreakBit;
    if (shiftKey(scan, isBreak, extended) || lockKey(scan, isBreak, extended)) return After::Nothing;
    if (isBreak) {
      if (scan == keys::kInsert) area_.setBits(bda::kShiftState2, bda::kInsertDown, false);
      return After::Nothing;
    }
    return keyMade(scan, extended);
  }

 private:
  uint8_t shifts() const { return area_.byte(bda::kShiftState); }
  bool shiftDown() const { return shifts() & (bda::kLeftShift | bda::kRightShift); }
  bool ctrlDown() const { return shifts() & bda::kCtrl; }
  bool altDown() const { return shifts() & bda::kAlt; }

  // Shift, Ctrl and Alt; true when the code was one of theirs.
  bool shiftKey(uint8_t scan, bool isBreak, bool extended) {
    switch (scan) {
      case keys::kLeftShift:
      case keys::kRightShift:
        // E0 2A / E0 AA are the fake Shift codes around grey keys.
        if (!extended) {
          area_.setBits(bda::kShiftState, scan == keys::kLeftShift ? bda::kLeftShift : bda::kRightShift, !isBreak);
        }
        return true;
      case keys::kCtrl:
        pairedKey(extended, bda::kLeftCtrlDown, bda::kRightCtrlDown, bda::kCtrl, isBreak);
        return true;
      case keys::kAlt:
        pairedKey(extended, bda::kLeftAltDown, bda::kRightAltDown, bda::kAlt, isBreak);
        if (isBreak && !altDown()) altReleased();
        return true;
      default:
        return false;
    }
  }

  // Ctrl and Alt exist twice; the shift-state bit is set while either is down.
  void pairedKey(bool extended, uint8_t leftBit, uint8_t rightBit, uint8_t stateBit, bool isBreak) {
    if (extended) {
      area_.setBits(bda::kKeyboardFlags3, rightBit, !isBreak);
    } else {
      area_.setBits(bda::kShiftState2, leftBit, !isBreak);
    }
    bool down = (area_.byte(bda::kShiftState2) & leftBit) || (area_.byte(bda::kKeyboardFlags3) & rightBit);
    area_.setBits(bda::kShiftState, stateBit, down);
  }

  void altReleased() {
    uint8_t value = area_.byte(bda::kAltKeypadValue);
    area_.setByte(bda::kAltKeypadValue, 0);
    // As on a PC, a number that adds up to 0 gives no key.
    if (value != 0) keybuf::store(m_, value);
  }

  // CapsLock, NumLock, ScrollLock toggle once per press, not per repeat.
  bool lockKey(uint8_t scan, bool isBreak, bool extended) {
    uint8_t downBit = 0, stateBit = 0;
    switch (scan) {
      case keys::kCapsLock:
        downBit = bda::kCapsLockDown, stateBit = bda::kCapsLock;
        break;
      case keys::kNumLock:
        downBit = bda::kNumLockDown, stateBit = bda::kNumLock;
        break;
      case keys::kScrollLock:
        if (extended || ctrlDown()) return isBreak;  // Break: its make code is a key
        downBit = bda::kScrollLockDown, stateBit = bda::kScrollLock;
        break;
      default:
        return false;
    }
    if (isBreak) {
      area_.setBits(bda::kShiftState2, downBit, false);
    } else if (!(area_.byte(bda::kShiftState2) & downBit)) {
      area_.setBits(bda::kShiftState2, downBit, true);
      area_.setByte(bda::kShiftState, uint8_t(shifts() ^ stateBit));
    }
    return true;
  }

  After keyMade(uint8_t scan, bool extended) {
    if (scan == keys::kKeypadStar && (extended || (shiftDown() && !enhanced()))) {
      if (altDown()) return After::Nothing;  // System Request
      if (!ctrlDown()) return After::PrintScreen;
      keybuf::store(m_, 0x7200);
      return After::Nothing;
    }
    if (scan == keys::kScrollLock && ctrlDown()) {
      ctrlBreak();
      return After::Nothing;
    }
    if (ctrlDown() && altDown() && scan == keys::kDelete) return After::Nothing;  // no restart here
    if (altDown() && !extended && keys::keypadDigit(scan) >= 0) {
      uint8_t value = area_.byte(bda::kAltKeypadValue);
      area_.setByte(bda::kAltKeypadValue, uint8_t(value * 10 + keys::keypadDigit(scan)));
      return After::Nothing;
    }
    const keys::KeyWords* words = keys::keyWords(scan);
    if (!words) return After::Nothing;
    uint16_t word = chooseWord(*words, scan, extended);
    if (word == keys::kNoKey) return After::Nothing;
    if (scan == keys::kInsert && word == words->normal) {
      if (area_.byte(bda::kShiftState2) & bda::kInsertDown) return After::Nothing;  // a repeat
      area_.setBits(bda::kShiftState2, bda::kInsertDown, true);
      area_.setByte(bda::kShiftState, uint8_t(shifts() ^ bda::kInsert));
    }
    keybuf::store(m_, word);  // a full buffer drops the key
    return After::Nothing;
  }

  bool enhanced() const { return area_.byte(bda::kKeyboardFlags3) & bda::kEnhancedKeyboard; }

  uint16_t chooseWord(const keys::KeyWords& w, uint8_t scan, bool extended) const {
    if (altDown()) return w.alt;
    if (ctrlDown()) return w.ctrl;
    bool shifted = shiftDown();
    if (scan >= keys::kKeypadFirst && scan <= keys::kKeypadLast && keys::keypadDigit(scan) >= 0) {
      // The grey cursor keys never give digits; the keypad ones do with
      // NumLock, or with Shift when NumLock is off.
      if (extended) return w.normal;
      shifted = shifted != bool(shifts() & bda::kNumLock);
    } else if (keys::isLetterKey(scan)) {
      shifted = shifted != bool(shifts() & bda::kCapsLock);
    }
    return shifted ? w.shifted : w.normal;
  }

  void ctrlBreak() {
    keybuf::reset(m_);
    area_.setByte(bda::kBreakFlag, 0x80);
    Regs r;
    m_.intr(kBreakInterrupt, r);
    keybuf::store(m_, 0x0000);
  }

  Machine& m_;
  bda::Area area_;
};

}  // namespace

void keyboardInterrupt(Machine& m) {
  uint8_t code = m.in(kDataPort);
  After after = ScanCodeDecoder(m).decode(code);
  m.out(0x20, 0x20);
  if (after == After::PrintScreen) {
    m.sti();
    Regs r;
    m.intr(kPrintScreenInterrupt, r);
  }
}

}  // namespace pc
