// A program's side of DOS (interrupt 21h): every DOS function a program
// here calls, each set up in one place. Names and buffers are offsets in
// the client's data segment (DS = ES = that segment for every call); the
// calls that take or give text put it into a scratch area there first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/regs.h"

namespace pc::guest {

// Carry clear: ok and value = AX (a handle, a byte count, a position; CX
// for file attributes). Carry set: not ok and value = the DOS error code.
struct DosAnswer {
  bool ok = false;
  uint16_t value = 0;
};

class DosClient {
 public:
  // Room the text-taking calls need at `scratchOffset`.
  static constexpr uint16_t kScratchBytes = 0x300;

  // `stack` gives the SS:SP every call carries in (a program's own stack).
  DosClient(Machine& m, uint16_t dataSegment, const Regs& stack = {}, uint16_t scratchOffset = 0)
      : m_(m), seg_(dataSegment), scratch_(scratchOffset) {
    stack_.ss = stack.ss;
    stack_.sp = stack.sp;
  }

  Machine& machine() const { return m_; }
  uint16_t dataSegment() const { return seg_; }
  // SS:SP of every call, and nothing else: for the program's BIOS calls.
  const Regs& stack() const { return stack_; }

  // ---- the data segment ------------------------------------------------------
  // Stores text and a NUL at `offset`, at most `capacity` characters.
  void putString(uint16_t offset, std::string_view text, std::size_t capacity) const;
  // The characters before the first NUL, at most `capacity`.
  std::string getString(uint16_t offset, std::size_t capacity) const;
  void putBytes(uint16_t offset, std::string_view bytes) const;
  std::string getBytes(uint16_t offset, uint16_t count) const;
  uint8_t byteAt(uint16_t offset) const { return m_.read8(seg_, offset); }

  // ---- files -------------------------------------------------------------------
  DosAnswer create(uint16_t nameOffset) const;                                       // 3Ch, normal attribute
  DosAnswer open(uint16_t nameOffset, uint8_t accessMode) const;                     // 3Dh
  DosAnswer close(uint16_t handle) const;                                            // 3Eh
  DosAnswer read(uint16_t handle, uint16_t bufferOffset, uint16_t count) const;      // 3Fh
  DosAnswer write(uint16_t handle, uint16_t bufferOffset, uint16_t count) const;     // 40h; 0 cuts the file
  DosAnswer remove(uint16_t nameOffset) const;                                       // 41h
  DosAnswer seekFromStart(uint16_t handle, uint32_t position) const;                 // 42h, AL = 0
  DosAnswer attributes(uint16_t nameOffset) const;                                   // 43h, AL = 0
  DosAnswer changeDirectory(uint16_t nameOffset) const;                              // 3Bh
  DosAnswer currentDirectory(uint16_t bufferOffset) const;                           // 47h, default drive
  DosAnswer rename(uint16_t oldNameOffset, uint16_t newNameOffset) const;            // 56h

  // ---- vectors, memory and programs ----------------------------------------------
  void setVector(uint8_t n, FarPtr to) const;                                        // 25h
  FarPtr getVector(uint8_t n) const;                                                 // 35h
  DosAnswer freeMemory(uint16_t segment) const;                                      // 49h
  DosAnswer resizeOwnBlock(uint16_t paragraphs) const;                               // 4Ah, ES = data segment
  DosAnswer execute(uint16_t nameOffset, uint16_t parameterBlockOffset) const;       // 4Bh, AL = 0
  // 4Ch. DOS does not come back from it; a caller that must go on when a
  // stand-in DOS does uses terminate, every other one exit.
  void terminate(uint8_t exitCode) const;
  [[noreturn]] void exit(uint8_t exitCode) const;
  [[noreturn]] void keepResident(uint16_t paragraphs) const;                         // 31h, AL = 0
  uint16_t returnCode() const;                                                       // 4Dh

  // ---- console ---------------------------------------------------------------------
  bool directInput(uint8_t& c) const;  // 06h, DL = FFh: false when none was there
  uint8_t readKey() const;             // 08h: without echo
  void readLine(uint16_t bufferOffset) const;  // 0Ah: max count, count, characters
  bool keyReady() const;               // 0Bh: AL = FFh when a character waits

  // ---- the same calls with text, through the scratch area ------------------------------
  // A name longer than DOS takes, or holding a NUL, fails as a path not found.
  DosAnswer open(std::string_view name, uint8_t accessMode) const;
  DosAnswer attributes(std::string_view name) const;
  DosAnswer changeDirectory(std::string_view name) const;
  std::string currentDirectory() const;
  // At most the scratch buffer (256 bytes) a call; nothing on an error.
  std::optional<std::string> readText(uint16_t handle, uint16_t count) const;
  // Long texts go out in pieces that fit the scratch buffer.
  void writeText(uint16_t handle, std::string_view bytes) const;
  // Load and execute with a copy of the environment; the tail is the text
  // behind the program name (at most 126 characters).
  DosAnswer execute(std::string_view name, std::string_view tail) const;
  std::string readLine(uint8_t maxChars) const;

 private:
  Regs withData(uint8_t function) const;
  DosAnswer call(Regs& r) const;
  bool putName(std::string_view name) const;
  uint16_t at(uint16_t offset) const { return uint16_t(scratch_ + offset); }

  Machine& m_;
  uint16_t seg_;
  Regs stack_;
  uint16_t scratch_;
};

}  // namespace pc::guest
