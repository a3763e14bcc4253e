// INSTALL's door to DOS: the interrupt 21h functions it calls, with names
// and arguments in INSTALL's own memory block (offsets from its prefix).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace setup {

// Carry clear: ok and value = AX (a handle, a byte count, a position).
// Carry set: not ok and value = the DOS error code.
struct DosAnswer {
  bool ok = false;
  uint16_t value = 0;
};

class DosCalls {
 public:
  DosCalls(pc::Machine& machine, uint16_t prefixSegment) : m_(machine), psp_(prefixSegment) {}

  pc::Machine& machine() { return m_; }
  uint16_t prefixSegment() const { return psp_; }

  // ---- INSTALL's memory ---------------------------------------------------
  // Stores text and a NUL at `offset`, at most `capacity` characters.
  void putString(uint16_t offset, std::string_view text, std::size_t capacity);
  // The characters before the first NUL, at most `capacity`.
  std::string getString(uint16_t offset, std::size_t capacity);
  void putBytes(uint16_t offset, std::string_view bytes);
  uint8_t byteAt(uint16_t offset) { return m_.read8(psp_, offset); }

  // ---- files -------------------------------------------------------------
  DosAnswer open(uint16_t nameOffset, uint8_t accessMode);  // 3Dh
  DosAnswer create(uint16_t nameOffset);                     // 3Ch, normal attribute
  DosAnswer close(uint16_t handle);                          // 3Eh
  DosAnswer read(uint16_t handle, uint16_t bufferOffset, uint16_t count);   // 3Fh
  DosAnswer write(uint16_t handle, uint16_t bufferOffset, uint16_t count);  // 40h; 0 cuts the file
  DosAnswer seekFromStart(uint16_t handle, uint32_t position);              // 42h, AL = 0
  DosAnswer remove(uint16_t nameOffset);                                    // 41h
  DosAnswer rename(uint16_t oldNameOffset, uint16_t newNameOffset);         // 56h
  DosAnswer currentDirectory(uint16_t bufferOffset);                        // 47h, default drive

  // ---- programs and memory --------------------------------------------------
  DosAnswer resizeOwnBlock(uint16_t paragraphs);                            // 4Ah
  DosAnswer execute(uint16_t nameOffset, uint16_t parameterBlockOffset);    // 4Bh, AL = 0
  // 4Ch. DOS does not come back from it; a caller must still stop.
  void terminate(uint8_t exitCode);

  // ---- console ---------------------------------------------------------------
  bool keyReady();               // 0Bh: AL = FFh when a character waits
  bool directInput(uint8_t& c);  // 06h, DL = FFh: false when none was there

 private:
  DosAnswer call(pc::Regs& r);
  pc::Regs withData(uint8_t function);

  pc::Machine& m_;
  uint16_t psp_;
};

}  // namespace setup
