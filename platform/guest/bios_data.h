// The BIOS data area (segment 0040h): every place that the BIOS keeps and
// a program or the BIOS itself reads or writes, one name each, with the
// width the place has, and the bits of its flag bytes.
#pragma once

#include <cstdint>

#include "platform/guest/segment_view.h"

namespace pc::bda {

// guest::Area is spelled out: pc::bda::Area is the BIOS's own accessor.
using guest::ByteField;
using guest::DwordField;
using guest::FarField;
using guest::WordField;

inline constexpr uint16_t kSegment = 0x0040;

inline guest::SegmentView biosData(Machine& m) { return guest::SegmentView(m, kSegment); }

// ---- equipment and ports ---------------------------------------------------
inline constexpr guest::Area kSerialPortTable{0x0000, 8};    // 4 words, COM1-COM4
inline constexpr guest::Area kParallelPortTable{0x0008, 6};  // 3 words, LPT1-LPT3
inline constexpr WordField kEquipment{0x0010};        // bits 4-5: initial video mode
inline constexpr WordField kMemorySizeKb{0x0013};
inline constexpr guest::Area kPrinterTimeouts{0x0078, 3};    // seconds, one a printer port
inline constexpr guest::Area kSerialTimeouts{0x007C, 2};     // seconds, one a serial port

// ---- keyboard ----------------------------------------------------------------
inline constexpr ByteField kShiftState{0x0017};
inline constexpr ByteField kShiftState2{0x0018};
inline constexpr ByteField kAltKeypadValue{0x0019};
inline constexpr WordField kBufferHead{0x001A};  // offsets into kKeyboardBuffer
inline constexpr WordField kBufferTail{0x001C};
inline constexpr guest::Area kKeyboardBuffer{0x001E, 32};  // 16 words: character, scan code
inline constexpr WordField kBufferStartPointer{0x0080};
inline constexpr WordField kBufferEndPointer{0x0082};
inline constexpr ByteField kBreakFlag{0x0071};
inline constexpr ByteField kKeyboardFlags3{0x0096};

// ---- timer -------------------------------------------------------------------
inline constexpr DwordField kTickCount{0x006C};
inline constexpr ByteField kMidnightFlag{0x0070};

// ---- video data, kept by the video BIOS ----------------------------------------
inline constexpr ByteField kVideoMode{0x0049};
inline constexpr WordField kColumns{0x004A};
inline constexpr WordField kPageSize{0x004C};
inline constexpr WordField kPageStart{0x004E};
inline constexpr guest::Area kCursorPositions{0x0050, 16};  // 8 words, column then row, one a page
inline constexpr WordField kCursorShape{0x0060};     // end line, then start line
inline constexpr ByteField kActivePage{0x0062};
inline constexpr WordField kCrtcPort{0x0063};
inline constexpr ByteField kModeSelect{0x0065};   // copy of the CGA mode select register
inline constexpr ByteField kPaletteByte{0x0066};  // copy of the CGA colour select register
// From kVideoMode to kPaletteByte: what a program saves to put the video
// state back as it found it.
inline constexpr guest::Area kVideoData{0x0049, 30};
// EGA data.
inline constexpr ByteField kRowsMinusOne{0x0084};
inline constexpr WordField kCharHeight{0x0085};
inline constexpr ByteField kEgaInfo{0x0087};  // bit 3: EGA not the active display; bits 5-6: memory
inline constexpr ByteField kEgaSwitches{0x0088};
inline constexpr guest::Area kEgaData{0x0084, 5};  // kRowsMinusOne to kEgaSwitches
inline constexpr FarField kEgaSavePointer{0x00A8};
static_assert(kVideoData.offset == kVideoMode.offset && kVideoData.offset + kVideoData.size == kPaletteByte.offset + 1);
static_assert(kEgaData.offset == kRowsMinusOne.offset && kEgaData.offset + kEgaData.size == kEgaSwitches.offset + 1);

// ---- print screen ----------------------------------------------------------------
inline constexpr ByteField kPrintScreenStatus{0x0100};  // 0 done, 1 busy, FFh failed

// kShiftState
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
// kShiftState2: the physical keys
inline constexpr uint8_t kLeftCtrlDown = 0x01;
inline constexpr uint8_t kLeftAltDown = 0x02;
inline constexpr uint8_t kScrollLockDown = 0x10;
inline constexpr uint8_t kNumLockDown = 0x20;
inline constexpr uint8_t kCapsLockDown = 0x40;
inline constexpr uint8_t kInsertDown = 0x80;
// kKeyboardFlags3
inline constexpr uint8_t kLastCodeE0 = 0x02;
inline constexpr uint8_t kRightCtrlDown = 0x04;
inline constexpr uint8_t kRightAltDown = 0x08;
inline constexpr uint8_t kEnhancedKeyboard = 0x10;
// kEgaInfo
inline constexpr uint8_t kEgaInactiveBit = 0x08;

}  // namespace pc::bda
