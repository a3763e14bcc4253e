#include "driver/install/dos_calls.h"

#include <stdexcept>

namespace dumpo {

namespace {
constexpr uint16_t kScratchBytes = 0x1000;
}

pc::Regs DosCalls::call(pc::Regs r, uint8_t interrupt) const {
  r.ss = stack_.ss;
  r.sp = stack_.sp;
  m_.intr(interrupt, r);
  return r;
}

void DosCalls::write(uint16_t handle, std::string_view bytes) const {
  // Long texts go out in pieces that fit the scratch area.
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, kScratchBytes);
    for (size_t i = 0; i < piece.size(); ++i) m_.write8(scratch_, uint16_t(i), uint8_t(piece[i]));
    pc::Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = uint16_t(piece.size());
    r.ds = scratch_;
    r.dx = 0;
    call(r);
    bytes.remove_prefix(piece.size());
  }
}

pc::FarPtr DosCalls::getVector(uint8_t n) const {
  pc::Regs r;
  r.ax = uint16_t(0x3500 | n);
  r = call(r);
  return pc::FarPtr{r.bx, r.es};
}

void DosCalls::setVector(uint8_t n, pc::FarPtr to) const {
  pc::Regs r;
  r.ax = uint16_t(0x2500 | n);
  r.ds = to.segment;
  r.dx = to.offset;
  call(r);
}

void DosCalls::freeMemory(uint16_t segment) const {
  pc::Regs r;
  r.ax = 0x4900;
  r.es = segment;
  call(r);
}

void DosCalls::exit(uint8_t code) const {
  pc::Regs r;
  r.ax = uint16_t(0x4C00 | code);
  call(r);
  throw std::logic_error("DOS returned from a program end");
}

void DosCalls::keepResident(uint16_t paragraphs) const {
  pc::Regs r;
  r.ax = 0x3100;
  r.dx = paragraphs;
  call(r);
  throw std::logic_error("DOS returned from keep resident");
}

uint8_t DosCalls::readKey() const {
  pc::Regs r;
  r.ax = 0x0000;
  return call(r, 0x16).al();
}

}  // namespace dumpo
