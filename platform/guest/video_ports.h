// The I/O ports of the display adapters and the numbers of the registers
// behind their index ports: one name for each, shared by the cards, the
// video BIOS that programs them and the programs that reach them directly.
#pragma once

#include <cstdint>

namespace pc::video_ports {

// ---- monochrome display: MDA, Hercules, an EGA on the mono display ----------
inline constexpr uint16_t kMonoFirst = 0x03B0;
inline constexpr uint16_t kMonoCrtcIndex = 0x03B4;
inline constexpr uint16_t kMonoCrtcData = 0x03B5;
inline constexpr uint16_t kMonoModeControl = 0x03B8;
inline constexpr uint16_t kMonoStatus = 0x03BA;
inline constexpr uint16_t kHerculesConfig = 0x03BF;  // the configuration switch
inline constexpr uint16_t kMonoLast = 0x03BF;

// ---- EGA ----------------------------------------------------------------------
inline constexpr uint16_t kEgaFirst = 0x03C0;
inline constexpr uint16_t kAttribute = 0x03C0;  // index and data in turn
inline constexpr uint16_t kMiscOutput = 0x03C2;
inline constexpr uint16_t kSequencerIndex = 0x03C4;
inline constexpr uint16_t kSequencerData = 0x03C5;
inline constexpr uint16_t kGraphicsIndex = 0x03CE;
inline constexpr uint16_t kGraphicsData = 0x03CF;
inline constexpr uint16_t kEgaLast = 0x03CF;

// ---- colour display: CGA, an EGA on the colour display ------------------------
inline constexpr uint16_t kColourFirst = 0x03D0;
inline constexpr uint16_t kColourCrtcIndex = 0x03D4;
inline constexpr uint16_t kColourCrtcData = 0x03D5;
inline constexpr uint16_t kColourModeControl = 0x03D8;
inline constexpr uint16_t kColourSelect = 0x03D9;
inline constexpr uint16_t kColourStatus = 0x03DA;
inline constexpr uint16_t kColourLast = 0x03DF;

// The display's ports relative to its CRTC index port (3B4h or 3D4h), as
// a program finds them from the BIOS data word 0040:0063.
inline constexpr uint16_t kCrtcDataOffset = 1;
inline constexpr uint16_t kModeControlOffset = 4;
inline constexpr uint16_t kColourSelectOffset = 5;
inline constexpr uint16_t kStatusOffset = 6;

}  // namespace pc::video_ports

// CRT controller registers (the 6845 and the EGA's controller).
namespace pc::crtc_regs {

inline constexpr uint8_t kHorizontalDisplayed = 0x01;  // EGA: displayed characters - 1
inline constexpr uint8_t kOverflow = 0x07;             // EGA: bit 1 is bit 8 of 12h
inline constexpr uint8_t kMaxScanLine = 0x09;          // dot rows of a character - 1
inline constexpr uint8_t kCursorStart = 0x0A;          // bit 5 hides the cursor
inline constexpr uint8_t kCursorEnd = 0x0B;
inline constexpr uint8_t kStartHigh = 0x0C;
inline constexpr uint8_t kStartLow = 0x0D;
inline constexpr uint8_t kCursorHigh = 0x0E;
inline constexpr uint8_t kCursorLow = 0x0F;
inline constexpr uint8_t kVerticalDisplayEnd = 0x12;   // EGA: displayed lines - 1, low 8 bits

}  // namespace pc::crtc_regs

// EGA sequencer registers.
namespace pc::sequencer_regs {

inline constexpr uint8_t kReset = 0;
inline constexpr uint8_t kClockingMode = 1;  // bit 3 halves the dot clock (320 dots, 40 columns)
inline constexpr uint8_t kMapMask = 2;
inline constexpr uint8_t kCharMapSelect = 3;
inline constexpr uint8_t kMemoryMode = 4;
inline constexpr uint8_t kCount = 5;

}  // namespace pc::sequencer_regs

// EGA graphics controller registers.
namespace pc::graphics_regs {

inline constexpr uint8_t kSetReset = 0;
inline constexpr uint8_t kEnableSetReset = 1;
inline constexpr uint8_t kColourCompare = 2;
inline constexpr uint8_t kDataRotate = 3;
inline constexpr uint8_t kReadMapSelect = 4;
inline constexpr uint8_t kMode = 5;
inline constexpr uint8_t kMiscellaneous = 6;  // bit 0 graphics, bits 2-3 memory map
inline constexpr uint8_t kColourDontCare = 7;
inline constexpr uint8_t kBitMask = 8;
inline constexpr uint8_t kCount = 9;

}  // namespace pc::graphics_regs

// EGA attribute controller registers: 00h-0Fh are the palette.
namespace pc::attribute_regs {

inline constexpr uint8_t kPaletteCount = 16;
inline constexpr uint8_t kModeControl = 0x10;  // bit 0 graphics, bit 3 blink
inline constexpr uint8_t kOverscan = 0x11;
inline constexpr uint8_t kPlaneEnable = 0x12;
inline constexpr uint8_t kHorizontalPan = 0x13;
inline constexpr uint8_t kCount = 0x15;

}  // namespace pc::attribute_regs
