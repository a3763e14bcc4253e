#include "platform/dos/dos_client.h"

#include <algorithm>
#include <stdexcept>

namespace pc::dos {

namespace {
constexpr size_t kNameRoom = 127;
constexpr uint16_t kBufferBytes = 0x100;
constexpr size_t kMaxTail = 126;
constexpr uint16_t kPathNotFound = 3;
}  // namespace

Regs DosClient::call(Regs r) {
  r.ds = r.es = scratch_.segment;
  m_.intr(0x21, r);
  return r;
}

bool DosClient::putName(std::string_view name) {
  if (name.size() > kNameRoom || name.find('\0') != std::string_view::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) m_.write8(scratch_.segment, uint16_t(at(kName) + i), uint8_t(name[i]));
  m_.write8(scratch_.segment, uint16_t(at(kName) + name.size()), 0);
  return true;
}

void DosClient::write(uint16_t handle, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t n = std::min<size_t>(bytes.size(), kBufferBytes);
    for (size_t i = 0; i < n; ++i) m_.write8(scratch_.segment, uint16_t(at(kBuffer) + i), uint8_t(bytes[i]));
    Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = uint16_t(n);
    r.dx = at(kBuffer);
    call(r);
    bytes.remove_prefix(n);
  }
}

DosClient::Answer DosClient::open(std::string_view name, uint8_t mode) {
  if (!putName(name)) return {kPathNotFound, 0};
  Regs r;
  r.ax = uint16_t(0x3D00 | mode);
  r.dx = at(kName);
  r = call(r);
  return r.carry() ? Answer{r.ax, 0} : Answer{0, r.ax};
}

void DosClient::close(uint16_t handle) {
  Regs r;
  r.ax = 0x3E00;
  r.bx = handle;
  call(r);
}

std::optional<std::string> DosClient::read(uint16_t handle, uint16_t count) {
  count = std::min(count, kBufferBytes);
  Regs r;
  r.ax = 0x3F00;
  r.bx = handle;
  r.cx = count;
  r.dx = at(kBuffer);
  r = call(r);
  if (r.carry()) return std::nullopt;
  std::string out(r.ax, '\0');
  for (size_t i = 0; i < out.size(); ++i) out[i] = char(m_.read8(scratch_.segment, uint16_t(at(kBuffer) + i)));
  return out;
}

DosClient::Answer DosClient::seek(uint16_t handle, uint32_t offset) {
  Regs r;
  r.ax = 0x4200;
  r.bx = handle;
  r.cx = uint16_t(offset >> 16);
  r.dx = uint16_t(offset);
  r = call(r);
  return r.carry() ? Answer{r.ax, 0} : Answer{0, r.ax};
}

DosClient::Answer DosClient::attributes(std::string_view name) {
  if (!putName(name)) return {kPathNotFound, 0};
  Regs r;
  r.ax = 0x4300;
  r.dx = at(kName);
  r = call(r);
  return r.carry() ? Answer{r.ax, 0} : Answer{0, r.cx};
}

DosClient::Answer DosClient::changeDirectory(std::string_view name) {
  if (!putName(name)) return {kPathNotFound, 0};
  Regs r;
  r.ax = 0x3B00;
  r.dx = at(kName);
  r = call(r);
  return r.carry() ? Answer{r.ax, 0} : Answer{};
}

std::string DosClient::currentDirectory() {
  Regs r;
  r.ax = 0x4700;
  r.dx = 0;
  r.si = at(kBuffer);
  call(r);
  std::string out;
  for (uint16_t i = 0; i < 64; ++i) {
    char c = char(m_.read8(scratch_.segment, uint16_t(at(kBuffer) + i)));
    if (c == 0) break;
    out += c;
  }
  return out;
}

DosClient::Answer DosClient::exec(std::string_view name, std::string_view tail) {
  if (!putName(name) || tail.size() > kMaxTail) return {kPathNotFound, 0};
  uint16_t seg = scratch_.segment;
  m_.write8(seg, at(kTail), uint8_t(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i) m_.write8(seg, uint16_t(at(kTail) + 1 + i), uint8_t(tail[i]));
  m_.write8(seg, uint16_t(at(kTail) + 1 + tail.size()), 0x0D);
  for (uint16_t i = 0; i < 16; ++i) m_.write8(seg, uint16_t(at(kFcb) + i), 0);
  m_.write16(seg, at(kBlock), 0);  // a copy of our environment
  m_.writeFar(seg, uint16_t(at(kBlock) + 2), FarPtr{at(kTail), seg});
  m_.writeFar(seg, uint16_t(at(kBlock) + 6), FarPtr{at(kFcb), seg});
  m_.writeFar(seg, uint16_t(at(kBlock) + 10), FarPtr{at(kFcb), seg});
  Regs r;
  r.ax = 0x4B00;
  r.dx = at(kName);
  r.bx = at(kBlock);
  r = call(r);
  return r.carry() ? Answer{r.ax, 0} : Answer{};
}

uint16_t DosClient::returnCode() {
  Regs r;
  r.ax = 0x4D00;
  return call(r).ax;
}

uint8_t DosClient::readKey() {
  Regs r;
  r.ax = 0x0800;
  return call(r).al();
}

std::string DosClient::readLine(uint8_t maxChars) {
  uint16_t seg = scratch_.segment;
  m_.write8(seg, at(kLine), uint8_t(maxChars + 1));
  Regs r;
  r.ax = 0x0A00;
  r.dx = at(kLine);
  call(r);
  uint8_t count = m_.read8(seg, uint16_t(at(kLine) + 1));
  std::string out(count, '\0');
  for (size_t i = 0; i < count; ++i) out[i] = char(m_.read8(seg, uint16_t(at(kLine) + 2 + i)));
  return out;
}

void DosClient::exit(uint8_t code) {
  Regs r;
  r.ax = uint16_t(0x4C00 | code);
  call(r);
  throw std::logic_error("DOS returned from a program end");
}

}  // namespace pc::dos
