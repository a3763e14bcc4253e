#include "platform/guest/dos_client.h"

#include <algorithm>
#include <stdexcept>

namespace pc::guest {

namespace {

constexpr uint8_t kDos = 0x21;
constexpr uint16_t kPathNotFound = 3;
constexpr std::size_t kNameRoom = 127;
constexpr std::size_t kMaxTail = 126;
constexpr uint16_t kDirectoryRoom = 64;

// The scratch area, from its start.
constexpr uint16_t kBuffer = 0x000;  // 256 bytes
constexpr uint16_t kBufferBytes = 0x100;
constexpr uint16_t kName = 0x100;   // 128 bytes
constexpr uint16_t kBlock = 0x180;  // exec parameter block
constexpr uint16_t kFcb = 0x190;    // an empty control block
constexpr uint16_t kTail = 0x1A0;   // 128 bytes
constexpr uint16_t kLine = 0x220;   // line input, 130 bytes
static_assert(kLine + 130 <= DosClient::kScratchBytes);

}  // namespace

// ---- the data segment --------------------------------------------------------------

void DosClient::putString(uint16_t offset, std::string_view text, std::size_t capacity) const {
  std::size_t n = std::min(text.size(), capacity);
  putBytes(offset, text.substr(0, n));
  m_.write8(seg_, uint16_t(offset + n), 0);
}

std::string DosClient::getString(uint16_t offset, std::size_t capacity) const {
  std::string text;
  for (std::size_t i = 0; i < capacity; ++i) {
    uint8_t c = m_.read8(seg_, uint16_t(offset + i));
    if (c == 0) break;
    text.push_back(char(c));
  }
  return text;
}

void DosClient::putBytes(uint16_t offset, std::string_view bytes) const {
  for (std::size_t i = 0; i < bytes.size(); ++i) m_.write8(seg_, uint16_t(offset + i), uint8_t(bytes[i]));
}

std::string DosClient::getBytes(uint16_t offset, uint16_t count) const {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = char(m_.read8(seg_, uint16_t(offset + i)));
  return bytes;
}

// ---- the call ------------------------------------------------------------------------

Regs DosClient::withData(uint8_t function) const {
  Regs r;
  r.setAh(function);
  r.ds = seg_;
  r.es = seg_;
  r.ss = stack_.ss;
  r.sp = stack_.sp;
  return r;
}

DosAnswer DosClient::call(Regs& r) const {
  r.setCarry(false);
  m_.intr(kDos, r);
  return DosAnswer{!r.carry(), r.ax};
}

// ---- files ---------------------------------------------------------------------------

DosAnswer DosClient::create(uint16_t nameOffset) const {
  Regs r = withData(0x3C);
  r.cx = 0;
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosClient::open(uint16_t nameOffset, uint8_t accessMode) const {
  Regs r = withData(0x3D);
  r.setAl(accessMode);
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosClient::close(uint16_t handle) const {
  Regs r = withData(0x3E);
  r.bx = handle;
  return call(r);
}

DosAnswer DosClient::read(uint16_t handle, uint16_t bufferOffset, uint16_t count) const {
  Regs r = withData(0x3F);
  r.bx = handle;
  r.cx = count;
  r.dx = bufferOffset;
  return call(r);
}

DosAnswer DosClient::write(uint16_t handle, uint16_t bufferOffset, uint16_t count) const {
  Regs r = withData(0x40);
  r.bx = handle;
  r.cx = count;
  r.dx = bufferOffset;
  return call(r);
}

DosAnswer DosClient::remove(uint16_t nameOffset) const {
  Regs r = withData(0x41);
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosClient::seekFromStart(uint16_t handle, uint32_t position) const {
  Regs r = withData(0x42);
  r.setAl(0);
  r.bx = handle;
  r.cx = uint16_t(position >> 16);
  r.dx = uint16_t(position);
  return call(r);
}

DosAnswer DosClient::attributes(uint16_t nameOffset) const {
  Regs r = withData(0x43);
  r.setAl(0);
  r.dx = nameOffset;
  DosAnswer a = call(r);
  return a.ok ? DosAnswer{true, r.cx} : a;
}

DosAnswer DosClient::changeDirectory(uint16_t nameOffset) const {
  Regs r = withData(0x3B);
  r.dx = nameOffset;
  return call(r);
}

DosAnswer DosClient::currentDirectory(uint16_t bufferOffset) const {
  Regs r = withData(0x47);
  r.setDl(0);
  r.si = bufferOffset;
  return call(r);
}

DosAnswer DosClient::rename(uint16_t oldNameOffset, uint16_t newNameOffset) const {
  Regs r = withData(0x56);
  r.dx = oldNameOffset;
  r.di = newNameOffset;
  return call(r);
}

// ---- vectors, memory and programs ------------------------------------------------------

void DosClient::setVector(uint8_t n, FarPtr to) const {
  Regs r = withData(0x25);
  r.setAl(n);
  r.ds = to.segment;
  r.dx = to.offset;
  call(r);
}

FarPtr DosClient::getVector(uint8_t n) const {
  Regs r = withData(0x35);
  r.setAl(n);
  call(r);
  return FarPtr{r.bx, r.es};
}

DosAnswer DosClient::freeMemory(uint16_t segment) const {
  Regs r = withData(0x49);
  r.es = segment;
  return call(r);
}

DosAnswer DosClient::resizeOwnBlock(uint16_t paragraphs) const {
  Regs r = withData(0x4A);
  r.bx = paragraphs;
  return call(r);
}

DosAnswer DosClient::execute(uint16_t nameOffset, uint16_t parameterBlockOffset) const {
  Regs r = withData(0x4B);
  r.setAl(0);
  r.dx = nameOffset;
  r.bx = parameterBlockOffset;
  return call(r);
}

void DosClient::terminate(uint8_t exitCode) const {
  Regs r = withData(0x4C);
  r.setAl(exitCode);
  call(r);
}

void DosClient::exit(uint8_t exitCode) const {
  terminate(exitCode);
  throw std::logic_error("DOS returned from a program end");
}

void DosClient::keepResident(uint16_t paragraphs) const {
  Regs r = withData(0x31);
  r.setAl(0);
  r.dx = paragraphs;
  call(r);
  throw std::logic_error("DOS returned from keep resident");
}

uint16_t DosClient::returnCode() const {
  Regs r = withData(0x4D);
  return call(r).value;
}

// ---- console -----------------------------------------------------------------------------

bool DosClient::directInput(uint8_t& c) const {
  Regs r = withData(0x06);
  r.setDl(0xFF);
  r.setZero(false);
  call(r);
  if (r.zero()) return false;
  c = r.al();
  return true;
}

uint8_t DosClient::readKey() const {
  Regs r = withData(0x08);
  call(r);
  return r.al();
}

void DosClient::readLine(uint16_t bufferOffset) const {
  Regs r = withData(0x0A);
  r.dx = bufferOffset;
  call(r);
}

bool DosClient::keyReady() const {
  Regs r = withData(0x0B);
  call(r);
  return r.al() == 0xFF;
}

// ---- text through the scratch area ---------------------------------------------------------

bool DosClient::putName(std::string_view name) const {
  if (name.size() > kNameRoom || name.find('\0') != std::string_view::npos) return false;
  putString(at(kName), name, kNameRoom);
  return true;
}

DosAnswer DosClient::open(std::string_view name, uint8_t accessMode) const {
  if (!putName(name)) return {false, kPathNotFound};
  return open(at(kName), accessMode);
}

DosAnswer DosClient::attributes(std::string_view name) const {
  if (!putName(name)) return {false, kPathNotFound};
  return attributes(at(kName));
}

DosAnswer DosClient::changeDirectory(std::string_view name) const {
  if (!putName(name)) return {false, kPathNotFound};
  return changeDirectory(at(kName));
}

std::string DosClient::currentDirectory() const {
  currentDirectory(at(kBuffer));
  return getString(at(kBuffer), kDirectoryRoom);
}

std::optional<std::string> DosClient::readText(uint16_t handle, uint16_t count) const {
  DosAnswer a = read(handle, at(kBuffer), std::min(count, kBufferBytes));
  if (!a.ok) return std::nullopt;
  return getBytes(at(kBuffer), a.value);
}

void DosClient::writeText(uint16_t handle, std::string_view bytes) const {
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, kBufferBytes);
    putBytes(at(kBuffer), piece);
    write(handle, at(kBuffer), uint16_t(piece.size()));
    bytes.remove_prefix(piece.size());
  }
}

DosAnswer DosClient::execute(std::string_view name, std::string_view tail) const {
  if (!putName(name) || tail.size() > kMaxTail) return {false, kPathNotFound};
  m_.write8(seg_, at(kTail), uint8_t(tail.size()));
  putBytes(uint16_t(at(kTail) + 1), tail);
  m_.write8(seg_, uint16_t(at(kTail) + 1 + tail.size()), 0x0D);
  for (uint16_t i = 0; i < 16; ++i) m_.write8(seg_, uint16_t(at(kFcb) + i), 0);
  m_.write16(seg_, at(kBlock), 0);  // a copy of our environment
  m_.writeFar(seg_, uint16_t(at(kBlock) + 2), FarPtr{at(kTail), seg_});
  m_.writeFar(seg_, uint16_t(at(kBlock) + 6), FarPtr{at(kFcb), seg_});
  m_.writeFar(seg_, uint16_t(at(kBlock) + 10), FarPtr{at(kFcb), seg_});
  return execute(at(kName), at(kBlock));
}

std::string DosClient::readLine(uint8_t maxChars) const {
  m_.write8(seg_, at(kLine), uint8_t(maxChars + 1));
  readLine(at(kLine));
  uint8_t count = m_.read8(seg_, uint16_t(at(kLine) + 1));
  return getBytes(uint16_t(at(kLine) + 2), count);
}

}  // namespace pc::guest
