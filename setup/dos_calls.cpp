#include "setup/dos_calls.h"

#include "setup/memory_layout.h"

namespace setup {

namespace {
constexpr uint8_t kDos = 0x21;
}

void DosCalls::putString(uint16_t offset, std::string_view text, std::size_t capacity) {
  std::size_t n = text.size() < capacity ? text.size() : capacity;
  for (std::size_t i = 0; i < n; ++i) m_.write8(psp_, uint16_t(offset + i), uint8_t(text[i]));
  m_.write8(psp_, uint16_t(offset + n), 0);
}

std::string DosCalls::getString(uint16_t offset, std::size_t capacity) {
  std::string text;
  for (std::size_t i = 0; i < capacity; ++i) {
    uint8_t c = m_.read8(psp_, uint16_t(offset + i));
    if (c == 0) break;
    text.push_back(char(c));
  }
  return text;
}

void DosCalls::putBytes(uint16_t offset, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) m_.write8(psp_, uint16_t(offset + i), uint8_t(bytes[i]));
}

pc::Regs DosCalls::withData(uint8_t function) { return prefixCall(function, psp_); }

DosAnswer DosCalls::call(pc::Regs& r) {
  r.setCarry(false);
  m_.intr(kDos, r);
  return DosAnswer{!r.carry(), r.ax};
}

DosAnswer DosCalls::open(uint16_t nameOffset, uint8_t accessMode) {
  pc::Regs r = withData(0x3D);
  r.setAl(accessMode);
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosCalls::create(uint16_t nameOffset) {
  pc::Regs r = withData(0x3C);
  r.cx = 0;
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosCalls::close(uint16_t handle) {
  pc::Regs r = withData(0x3E);
  r.bx = handle;
  return call(r);
}

DosAnswer DosCalls::read(uint16_t handle, uint16_t bufferOffset, uint16_t count) {
  pc::Regs r = withData(0x3F);
  r.bx = handle;
  r.cx = count;
  r.dx = bufferOffset;
  return call(r);
}

DosAnswer DosCalls::write(uint16_t handle, uint16_t bufferOffset, uint16_t count) {
  pc::Regs r = withData(0x40);
  r.bx = handle;
  r.cx = count;
  r.dx = bufferOffset;
  return call(r);
}

DosAnswer DosCalls::seekFromStart(uint16_t handle, uint32_t position) {
  pc::Regs r = withData(0x42);
  r.setAl(0);
  r.bx = handle;
  r.cx = uint16_t(position >> 16);
  r.dx = uint16_t(position);
  return call(r);
}

DosAnswer DosCalls::remove(uint16_t nameOffset) {
  pc::Regs r = withData(0x41);
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosCalls::rename(uint16_t oldNameOffset, uint16_t newNameOffset) {
  pc::Regs r = withData(0x56);
  r.dx = oldNameOffset;
  r.di = newNameOffset;
  return call(r);
}

DosAnswer DosCalls::currentDirectory(uint16_t bufferOffset) {
  pc::Regs r = withData(0x47);
  r.setDl(0);
  r.si = bufferOffset;
  return call(r);
}

DosAnswer DosCalls::resizeOwnBlock(uint16_t paragraphs) {
  pc::Regs r = withData(0x4A);
  r.bx = paragraphs;
  return call(r);
}

DosAnswer DosCalls::execute(uint16_t nameOffset, uint16_t parameterBlockOffset) {
  pc::Regs r = withData(0x4B);
  r.setAl(0);
  r.dx = nameOffset;
  r.bx = parameterBlockOffset;
  return call(r);
}

void DosCalls::terminate(uint8_t exitCode) {
  pc::Regs r = withData(0x4C);
  r.setAl(exitCode);
  m_.intr(kDos, r);
}

bool DosCalls::keyReady() {
  pc::Regs r = withData(0x0B);
  m_.intr(kDos, r);
  return r.al() == 0xFF;
}

bool DosCalls::directInput(uint8_t& c) {
  pc::Regs r = withData(0x06);
  r.setDl(0xFF);
  r.setZero(false);
  m_.intr(kDos, r);
  if (r.zero()) return false;
  c = r.al();
  return true;
}

}  // namespace setup
