// Named places in a segment of the PC's memory, and a view that reads and
// writes them with the width each place has. Programs describe their own
// variables and the BIOS data area with these, so that no code spells a
// raw offset and a place is always read as wide as it is.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace pc::guest {

struct ByteField {
  uint16_t offset;
};
struct WordField {
  uint16_t offset;
};
struct DwordField {
  uint16_t offset;
};
struct FarField {
  uint16_t offset;
};
// A run of bytes: a table or a buffer.
struct Area {
  uint16_t offset;
  uint16_t size;
};

// Entry `index` of a table of bytes or words that starts at `table`.
constexpr ByteField byteOf(Area table, uint16_t index) { return ByteField{uint16_t(table.offset + index)}; }
constexpr WordField wordOf(Area table, uint16_t index) { return WordField{uint16_t(table.offset + 2 * index)}; }

// A segment of simulated memory read and written through field descriptors.
class SegmentView {
 public:
  SegmentView(Machine& m, uint16_t segment) : m_(&m), seg_(segment) {}
  uint16_t segment() const { return seg_; }
  Machine& machine() const { return *m_; }

  uint8_t get(ByteField f) const { return m_->read8(seg_, f.offset); }
  uint16_t get(WordField f) const { return m_->read16(seg_, f.offset); }
  uint32_t get(DwordField f) const {
    return m_->read16(seg_, f.offset) | uint32_t(m_->read16(seg_, uint16_t(f.offset + 2))) << 16;
  }
  FarPtr get(FarField f) const { return m_->readFar(seg_, f.offset); }
  void set(ByteField f, uint8_t v) const { m_->write8(seg_, f.offset, v); }
  void set(WordField f, uint16_t v) const { m_->write16(seg_, f.offset, v); }
  void set(DwordField f, uint32_t v) const {
    m_->write16(seg_, f.offset, uint16_t(v));
    m_->write16(seg_, uint16_t(f.offset + 2), uint16_t(v >> 16));
  }
  void set(FarField f, FarPtr v) const { m_->writeFar(seg_, f.offset, v); }

  uint8_t byteAt(uint16_t offset) const { return m_->read8(seg_, offset); }
  void setByteAt(uint16_t offset, uint8_t v) const { m_->write8(seg_, offset, v); }
  uint16_t wordAt(uint16_t offset) const { return m_->read16(seg_, offset); }
  void setWordAt(uint16_t offset, uint16_t v) const { m_->write16(seg_, offset, v); }
  uint8_t byteAt(Area a, uint16_t index) const { return byteAt(uint16_t(a.offset + index)); }
  void setByteAt(Area a, uint16_t index, uint8_t v) const { setByteAt(uint16_t(a.offset + index), v); }
  void fill(Area a, uint8_t v) const {
    for (uint16_t i = 0; i < a.size; ++i) setByteAt(a, i, v);
  }

 private:
  Machine* m_;
  uint16_t seg_;
};

// A word a program reads for every byte it prints, reached in place in
// the PC's RAM (still the PC's memory: a write by anyone is seen). Where
// the word is not plain RAM it is read through the memory map.
class DirectWord {
 public:
  DirectWord(const SegmentView& view, WordField f)
      : m_(&view.machine()), seg_(view.segment()), off_(f.offset), at_(m_->plainRam(seg_, off_, 2)) {}
  uint16_t get() const { return at_ ? uint16_t(at_[0] | (at_[1] << 8)) : m_->read16(seg_, off_); }
  void set(uint16_t v) const {
    if (!at_) return m_->write16(seg_, off_, v);
    at_[0] = uint8_t(v);
    at_[1] = uint8_t(v >> 8);
  }

 private:
  Machine* m_;
  uint16_t seg_;
  uint16_t off_;
  uint8_t* at_;
};

// A run of bytes a program reads or writes for every pixel or printer
// byte (a band line, the last column sent), reached in place in the PC's
// RAM while the view lives (one job). It is the PC's memory all the same:
// every write goes straight there and a write by anyone is seen. Where
// the bytes are not plain RAM of one segment they go through the memory
// map.
class DirectBytes {
 public:
  DirectBytes(const SegmentView& view, uint16_t offset, uint16_t size)
      : m_(&view.machine()), seg_(view.segment()), off_(offset), at_(m_->plainRam(seg_, off_, size)) {}
  DirectBytes(const SegmentView& view, Area a) : DirectBytes(view, a.offset, a.size) {}
  uint8_t get(uint16_t index) const { return at_ ? at_[index] : m_->read8(seg_, uint16_t(off_ + index)); }
  void set(uint16_t index, uint8_t v) const {
    if (at_) {
      at_[index] = v;
    } else {
      m_->write8(seg_, uint16_t(off_ + index), v);
    }
  }
  // The bytes in place, or nullptr where they must go through the map.
  uint8_t* plain() const { return at_; }

 private:
  Machine* m_;
  uint16_t seg_;
  uint16_t off_;
  uint8_t* at_;
};

}  // namespace pc::guest
