// The installation part's calls of DOS (interrupt 21h) and the BIOS
// keyboard: the only way it reaches vectors, memory and the handles.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace dumpo {

class DosCalls {
 public:
  // `scratch` is a segment of the installation part where byte strings
  // are put for DOS; `stack` the program's stack at start.
  DosCalls(pc::Machine& m, uint16_t scratch, const pc::Regs& stack) : m_(m), scratch_(scratch), stack_(stack) {}

  pc::Machine& machine() const { return m_; }

  void write(uint16_t handle, std::string_view bytes) const;
  pc::FarPtr getVector(uint8_t n) const;
  void setVector(uint8_t n, pc::FarPtr to) const;
  void freeMemory(uint16_t segment) const;
  [[noreturn]] void exit(uint8_t code) const;
  [[noreturn]] void keepResident(uint16_t paragraphs) const;
  // BIOS keyboard service function 00h: the character code.
  uint8_t readKey() const;

 private:
  pc::Regs call(pc::Regs r, uint8_t interrupt = 0x21) const;

  pc::Machine& m_;
  uint16_t scratch_;
  pc::Regs stack_;
};

}  // namespace dumpo
