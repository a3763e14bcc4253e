// The places of the BIOS data area (segment 0040h) the driver reads and
// writes directly.
#pragma once

#include <cstdint>

namespace dumpo::bda {

inline constexpr uint16_t kSegment = 0x0040;
inline constexpr uint16_t equipment = 0x0010;      // word; bits 4-5 initial video mode
inline constexpr uint16_t shiftState = 0x0017;
inline constexpr uint16_t videoMode = 0x0049;      // first byte of the video data
inline constexpr uint16_t columns = 0x004A;        // word
inline constexpr uint16_t pageSize = 0x004C;       // word
inline constexpr uint16_t pageOffset = 0x004E;     // word
inline constexpr uint16_t activePage = 0x0062;
inline constexpr uint16_t crtcPort = 0x0063;       // word
inline constexpr uint16_t modeSelect = 0x0065;
inline constexpr uint16_t palette = 0x0066;
inline constexpr uint16_t videoAreaSize = 30;      // 0049h..0066h
inline constexpr uint16_t rowsMinusOne = 0x0084;
inline constexpr uint16_t charHeight = 0x0085;     // word
inline constexpr uint16_t egaInfo = 0x0087;        // bit 3 set: EGA not the active display
inline constexpr uint16_t egaAreaSize = 5;         // 0084h..0088h
inline constexpr uint16_t keyboardFlags = 0x0096;
inline constexpr uint16_t egaSavePointer = 0x00A8;  // far pointer
inline constexpr uint16_t printScreenStatus = 0x0100;

inline constexpr uint8_t kEgaInactiveBit = 0x08;

}  // namespace dumpo::bda
