// The BIOS data area bytes and the adapter ports screen access works with.
#pragma once

#include <cstdint>

namespace dumpo::bios_data {

inline constexpr uint16_t kSegment = 0x0040;
inline constexpr uint16_t kColumns = 0x004A;         // word, low byte used
inline constexpr uint16_t kModeSelect = 0x0065;      // CGA mode select register copy
inline constexpr uint16_t kPalette = 0x0066;         // CGA colour select register copy
inline constexpr uint16_t kEgaRowsMinusOne = 0x0084;
inline constexpr uint16_t kEgaCharHeight = 0x0085;   // word
inline constexpr uint16_t kEgaInfo = 0x0087;         // bits 5-6: memory size
inline constexpr uint16_t kEgaSavePointer = 0x00A8;  // double word

}  // namespace dumpo::bios_data

namespace dumpo::video_ports {

inline constexpr uint16_t kMonoStatus = 0x03BA;
inline constexpr uint16_t kSequencerIndex = 0x03C4;
inline constexpr uint16_t kSequencerData = 0x03C5;
inline constexpr uint16_t kGraphicsIndex = 0x03CE;
inline constexpr uint16_t kGraphicsData = 0x03CF;

// Graphics controller registers.
inline constexpr uint8_t kDataRotate = 3;
inline constexpr uint8_t kReadMapSelect = 4;
inline constexpr uint8_t kModeRegister = 5;
inline constexpr uint8_t kBitMask = 8;
// Sequencer register.
inline constexpr uint8_t kMapMask = 2;

}  // namespace dumpo::video_ports

namespace dumpo::video_segments {

inline constexpr uint16_t kCga = 0xB800;
inline constexpr uint16_t kEga = 0xA000;
inline constexpr uint16_t kMono = 0xB000;

}  // namespace dumpo::video_segments
