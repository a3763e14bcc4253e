#include "platform/dos/shell_calls.h"

#include <algorithm>

namespace pc::dos::shell {

namespace {

constexpr uint8_t kDos = 0x21;
constexpr uint16_t kDta = 0x80;
constexpr uint16_t kSearchName = 0xAC;       // behind the 43 bytes of the DTA
constexpr size_t kSearchNameRoom = 0xFF - kSearchName;  // to the end of the prefix, the NUL included
constexpr uint16_t kPathNotFound = 3;

Regs callOf(const guest::DosClient& dos, uint8_t function) {
  Regs r;
  r.setAh(function);
  r.ds = r.es = dos.dataSegment();
  return r;
}

void call(const guest::DosClient& dos, Regs& r) {
  r.setCarry(false);
  dos.machine().intr(kDos, r);
}

}  // namespace

std::optional<FoundEntry> FolderSearch::first(std::string_view searchName, uint8_t attributes, uint16_t* error) const {
  if (searchName.size() >= kSearchNameRoom || searchName.find('\0') != std::string_view::npos) {
    if (error) *error = kPathNotFound;
    return std::nullopt;
  }
  Regs dta = callOf(dos_, 0x1A);
  dta.dx = kDta;
  call(dos_, dta);
  dos_.putString(kSearchName, searchName, kSearchNameRoom);
  Regs r = callOf(dos_, 0x4E);
  r.cx = attributes;
  r.dx = kSearchName;
  return entry(r, error);
}

std::optional<FoundEntry> FolderSearch::next() const {
  Regs r = callOf(dos_, 0x4F);
  return entry(r, nullptr);
}

std::optional<FoundEntry> FolderSearch::entry(Regs& r, uint16_t* error) const {
  call(dos_, r);
  if (r.carry()) {
    if (error) *error = r.ax;
    return std::nullopt;
  }
  Machine& m = dos_.machine();
  uint16_t seg = dos_.dataSegment();
  FoundEntry e;
  e.attributes = m.read8(seg, kDta + 0x15);
  e.time = m.read16(seg, kDta + 0x16);
  e.date = m.read16(seg, kDta + 0x18);
  e.size = m.read16(seg, kDta + 0x1A) | uint32_t(m.read16(seg, kDta + 0x1C)) << 16;
  e.name = dos_.getString(kDta + 0x1E, 12);
  return e;
}

uint32_t freeBytes(const guest::DosClient& dos) {
  Regs r = callOf(dos, 0x36);
  r.setDl(0);
  call(dos, r);
  if (r.ax == 0xFFFF) return 0;
  return uint32_t(r.ax) * r.bx * r.cx;
}

std::string dosVersion(const guest::DosClient& dos) {
  Regs r = callOf(dos, 0x30);
  call(dos, r);
  std::string minor = std::to_string(r.ah());
  return std::to_string(r.al()) + "." + (minor.size() < 2 ? "0" + minor : minor);
}

}  // namespace pc::dos::shell
