// Where INSTALL keeps the buffers that DOS and the BIOS see: offsets from
// its program segment prefix (DS = ES = prefix at entry), all behind the
// 256-byte prefix and inside the image DOS loads.
#pragma once

#include <cstdint>

#include "platform/regs.h"

namespace setup::layout {

inline constexpr uint16_t kFileName = 0x0100;        // 81 bytes: ASCIIZ name of a DOS call
inline constexpr uint16_t kSecondName = 0x0160;      // 81 bytes: new name of a rename
inline constexpr uint16_t kCommandTail = 0x0200;     // 128 bytes: count byte, text, CR
inline constexpr uint16_t kCommandTailSize = 128;
inline constexpr uint16_t kParameterBlock = 0x0280;  // 14 bytes: program start
inline constexpr uint16_t kBlankFcb = 0x0290;        // 16 bytes: drive 0 and a blank name
inline constexpr uint16_t kDirectory = 0x0300;       // 64 bytes: current directory
inline constexpr uint16_t kWriteBuffer = 0x0400;     // 256 bytes: bytes on their way to a file
inline constexpr uint16_t kWriteBufferSize = 256;
inline constexpr uint16_t kVideoText = 0x0500;       // 128 bytes: string of video function 13h
inline constexpr uint16_t kVideoTextSize = 128;
inline constexpr uint16_t kReadBuffers = 0x0600;     // kFileSlots buffers of kReadBufferSize
inline constexpr uint16_t kReadBufferSize = 128;
inline constexpr int kFileSlots = 4;
inline constexpr uint16_t kSaveBuffer = 0x0800;      // 4000 bytes: second screen in mode 7
inline constexpr uint16_t kEnd = 0x0800 + 4000;

// Paragraphs behind the prefix that INSTALL needs; the rest of what DOS
// gave it is freed at start so that the command interpreter fits.
inline constexpr uint16_t kImageParagraphs = (kEnd - 0x0100 + 15) / 16;
inline constexpr uint16_t kPrefixParagraphs = 0x10;

static_assert(kReadBuffers + kFileSlots * kReadBufferSize <= kSaveBuffer);

}  // namespace setup::layout

namespace setup {

// The registers of a BIOS or DOS call: AH = function, DS = ES = the
// prefix, so that the buffers above are what DX, SI or DI point into.
inline pc::Regs prefixCall(uint8_t function, uint16_t prefixSegment) {
  pc::Regs r;
  r.setAh(function);
  r.ds = prefixSegment;
  r.es = prefixSegment;
  return r;
}

}  // namespace setup
