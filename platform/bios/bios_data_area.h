// Places in the BIOS data area (segment 0040h) used by the BIOS devices
// and the video BIOS, and a small accessor for them.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc::bda {

constexpr uint16_t kSegment = 0x0040;

constexpr uint16_t kSerialPortTable = 0x0000;    // 4 words, COM1-COM4
constexpr uint16_t kParallelPortTable = 0x0008;  // 3 words, LPT1-LPT3
constexpr uint16_t kEquipment = 0x0010;
constexpr uint16_t kMemorySizeKb = 0x0013;
constexpr uint16_t kShiftState = 0x0017;
constexpr uint16_t kShiftState2 = 0x0018;
constexpr uint16_t kAltKeypadValue = 0x0019;
constexpr uint16_t kBufferHead = 0x001A;
constexpr uint16_t kBufferTail = 0x001C;
constexpr uint16_t kBufferStart = 0x001E;
constexpr uint16_t kBufferEnd = 0x003E;  // one behind the last word
constexpr uint16_t kTickCount = 0x006C;  // double word
constexpr uint16_t kMidnightFlag = 0x0070;
constexpr uint16_t kBreakFlag = 0x0071;
constexpr uint16_t kPrinterTimeouts = 0x0078;  // 3 bytes
constexpr uint16_t kSerialTimeouts = 0x007C;   // 2 bytes
constexpr uint16_t kBufferStartPointer = 0x0080;
constexpr uint16_t kBufferEndPointer = 0x0082;
// Video data, kept by the video BIOS.
constexpr uint16_t kVideoMode = 0x0049;
constexpr uint16_t kColumns = 0x004A;
constexpr uint16_t kPageSize = 0x004C;
constexpr uint16_t kPageStart = 0x004E;
constexpr uint16_t kCursorPositions = 0x0050;  // 8 words, column then row, one a page
constexpr uint16_t kCursorShape = 0x0060;
constexpr uint16_t kActivePage = 0x0062;
constexpr uint16_t kCrtcPort = 0x0063;
constexpr uint16_t kModeSelect = 0x0065;
constexpr uint16_t kPaletteByte = 0x0066;
constexpr uint16_t kRowsMinusOne = 0x0084;
constexpr uint16_t kCharHeight = 0x0085;
constexpr uint16_t kEgaInfo = 0x0087;
constexpr uint16_t kEgaSwitches = 0x0088;
constexpr uint16_t kEgaSavePointer = 0x00A8;  // double word
constexpr uint16_t kKeyboardFlags3 = 0x0096;
constexpr uint16_t kPrintScreenStatus = 0x0100;

// 0017h
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10;
constexpr uint8_t kNumLock = 0x20;
constexpr uint8_t kCapsLock = 0x40;
constexpr uint8_t kInsert = 0x80;
// 0018h: the physical keys
constexpr uint8_t kLeftCtrlDown = 0x01;
constexpr uint8_t kLeftAltDown = 0x02;
constexpr uint8_t kScrollLockDown = 0x10;
constexpr uint8_t kNumLockDown = 0x20;
constexpr uint8_t kCapsLockDown = 0x40;
constexpr uint8_t kInsertDown = 0x80;
// 0096h
constexpr uint8_t kLastCodeE0 = 0x02;
constexpr uint8_t kRightCtrlDown = 0x04;
constexpr uint8_t kRightAltDown = 0x08;
constexpr uint8_t kEnhancedKeyboard = 0x10;

constexpr uint32_t kTicksPerDay = 0x1800B0;

// The BIOS data area as the BIOS routines read and write it.
class Area {
 public:
  explicit Area(Machine& m) : m_(m) {}
  uint8_t byte(uint16_t off) const { return m_.read8(kSegment, off); }
  uint16_t word(uint16_t off) const { return m_.read16(kSegment, off); }
  uint32_t dword(uint16_t off) const { return word(off) | uint32_t(word(uint16_t(off + 2))) << 16; }
  void setByte(uint16_t off, uint8_t v) const { m_.write8(kSegment, off, v); }
  void setWord(uint16_t off, uint16_t v) const { m_.write16(kSegment, off, v); }
  void setDword(uint16_t off, uint32_t v) const {
    setWord(off, uint16_t(v));
    setWord(uint16_t(off + 2), uint16_t(v >> 16));
  }
  void setBits(uint16_t off, uint8_t bits, bool on) const {
    setByte(off, on ? uint8_t(byte(off) | bits) : uint8_t(byte(off) & ~bits));
  }

 private:
  Machine& m_;
};

}  // namespace pc::bda
