// CPU registers as a real-mode program sees them when it calls an
// interrupt: general registers, segment registers, stack and flags.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t kFlagCarry = 0x0001;
constexpr uint16_t kFlagZero = 0x0040;
constexpr uint16_t kFlagInterrupt = 0x0200;

// Linear address of segment:offset, wrapped at 1 MiB as on an 8086.
constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & 0xFFFFF;
}

struct FarPtr {
  uint16_t offset = 0;
  uint16_t segment = 0;

  constexpr uint32_t linearAddress() const { return linear(segment, offset); }
  constexpr bool isNull() const { return offset == 0 && segment == 0; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint16_t si = 0, di = 0, bp = 0;
  uint16_t ds = 0, es = 0, ss = 0, sp = 0;
  uint16_t flags = kFlagInterrupt;

  uint8_t al() const { return uint8_t(ax); }
  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t bl() const { return uint8_t(bx); }
  uint8_t bh() const { return uint8_t(bx >> 8); }
  uint8_t cl() const { return uint8_t(cx); }
  uint8_t ch() const { return uint8_t(cx >> 8); }
  uint8_t dl() const { return uint8_t(dx); }
  uint8_t dh() const { return uint8_t(dx >> 8); }

  void setAl(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
  void setAh(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
  void setBl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
  void setBh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
  void setCl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
  void setCh(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
  void setDl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
  void setDh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }

  bool carry() const { return flags & kFlagCarry; }
  bool zero() const { return flags & kFlagZero; }
  void setCarry(bool on) { flags = on ? (flags | kFlagCarry) : (flags & ~kFlagCarry); }
  void setZero(bool on) { flags = on ? (flags | kFlagZero) : (flags & ~kFlagZero); }
};

}  // namespace pc
