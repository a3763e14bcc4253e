// The BIOS data area (segment 0040h) as the BIOS devices and the video
// BIOS see it: its places come from the one table programs use too.
#pragma once

#include <cstdint>

#include "platform/guest/bios_data.h"
#include "platform/machine.h"

namespace pc::bda {

constexpr uint32_t kTicksPerDay = 0x1800B0;

// The BIOS data area as the BIOS routines read and write it.
class Area {
 public:
  explicit Area(Machine& m) : m_(m), low_(m.firstPage() + kSegment * 16) {}
  uint8_t byte(ByteField f) const { return byte(f.offset); }
  uint16_t word(WordField f) const { return word(f.offset); }
  uint32_t dword(DwordField f) const { return dword(f.offset); }
  void setByte(ByteField f, uint8_t v) const { setByte(f.offset, v); }
  void setWord(WordField f, uint16_t v) const { setWord(f.offset, v); }
  void setDword(DwordField f, uint32_t v) const { setDword(f.offset, v); }
  void setBits(ByteField f, uint8_t bits, bool on) const { setBits(f.offset, bits, on); }

  // Places computed at run time: table entries, the keyboard buffer slot
  // a head or tail pointer names.
  // The data area lies in the machine's first page, read in place.
  uint8_t byte(uint16_t off) const { return off < kInPlace ? low_[off] : m_.read8(kSegment, off); }
  uint16_t word(uint16_t off) const {
    return off < kInPlace - 1 ? uint16_t(low_[off] | low_[off + 1] << 8) : m_.read16(kSegment, off);
  }
  uint32_t dword(uint16_t off) const { return word(off) | uint32_t(word(uint16_t(off + 2))) << 16; }
  void setByte(uint16_t off, uint8_t v) const { m_.write8(kSegment, off, v); }
  void setWord(uint16_t off, uint16_t v) const { m_.write16(kSegment, off, v); }
  void setDword(uint16_t off, uint32_t v) const {
    setWord(off, uint16_t(v));
    setWord(uint16_t(off + 2), uint16_t(v >> 16));
  }
  void setBits(uint16_t off, uint8_t bits, bool on) const {
    setByte(off, on ? uint8_t(byte(off) | bits) : uint8_t(byte(off) & ~bits));
  }

 private:
  static constexpr uint16_t kInPlace = uint16_t(Machine::kFirstPageSize - kSegment * 16);
  Machine& m_;
  const uint8_t* low_;
};

}  // namespace pc::bda
