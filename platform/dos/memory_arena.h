// Conventional memory as DOS manages it: a chain of memory control blocks
// in simulated memory. Each block is preceded by a one-paragraph header:
// 'M' (or 'Z' for the last), owner word at 1 (0 free, 8 DOS, else the
// owner's prefix segment), size in paragraphs at 3, 8-byte name at 8.
// Freeing memory unregisters the native routines that stood in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/machine.h"

namespace pc::dos {

constexpr uint16_t kOwnerFree = 0;
constexpr uint16_t kOwnerDos = 8;

struct ArenaBlock {
  uint16_t segment;  // of the data; the header is one paragraph below
  uint16_t paragraphs;
  uint16_t owner;
};

class MemoryArena {
 public:
  explicit MemoryArena(Machine& m) : m_(m) {}

  // One free block from `firstHeader` up to `endSegment`.
  void format(uint16_t firstHeader, uint16_t endSegment);

  struct Allocation {
    DosError error = kOk;
    uint16_t segment = 0;
    uint16_t largest = 0;  // on failure: the largest free block
  };
  Allocation allocate(uint16_t paragraphs, uint16_t owner);
  DosError release(uint16_t segment);
  // Grows or shrinks in place; on failure `largest` is the most possible.
  Allocation resize(uint16_t segment, uint16_t paragraphs);
  void releaseAllOwnedBy(uint16_t owner);

  void setOwner(uint16_t segment, uint16_t owner);
  void setName(uint16_t segment, const std::string& name);
  std::string nameOf(uint16_t segment) const;
  std::optional<ArenaBlock> find(uint16_t segment) const;

  // The chain as it stands; stops at a damaged header.
  std::vector<ArenaBlock> blocks() const;
  bool intact() const;

 private:
  void writeHeader(uint16_t header, char kind, uint16_t owner, uint16_t paragraphs);
  void forget(uint16_t segment, uint16_t paragraphs);
  void mergeFreeNeighbours();

  Machine& m_;
  uint16_t first_ = 0;
  uint16_t end_ = 0;
};

}  // namespace pc::dos
