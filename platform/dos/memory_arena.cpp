#include "platform/dos/memory_arena.h"

#include <algorithm>

namespace pc::dos {

namespace {

constexpr uint16_t kKindOffset = 0;
constexpr uint16_t kOwnerOffset = 1;
constexpr uint16_t kSizeOffset = 3;
constexpr uint16_t kNameOffset = 8;
constexpr size_t kNameLength = 8;

}  // namespace

void MemoryArena::writeHeader(uint16_t header, char kind, uint16_t owner, uint16_t paragraphs) {
  m_.write8(header, kKindOffset, uint8_t(kind));
  m_.write16(header, kOwnerOffset, owner);
  m_.write16(header, kSizeOffset, paragraphs);
  for (uint16_t i = 5; i < 16; ++i) m_.write8(header, i, 0);
}

void MemoryArena::format(uint16_t firstHeader, uint16_t endSegment) {
  first_ = firstHeader;
  end_ = endSegment;
  writeHeader(firstHeader, 'Z', kOwnerFree, uint16_t(endSegment - firstHeader - 1));
}

std::vector<ArenaBlock> MemoryArena::blocks() const {
  std::vector<ArenaBlock> out;
  uint32_t header = first_;
  while (header < end_) {
    uint8_t kind = m_.read8(uint16_t(header), kKindOffset);
    if (kind != 'M' && kind != 'Z') break;
    uint16_t size = m_.read16(uint16_t(header), kSizeOffset);
    if (header + 1 + size > end_) break;
    out.push_back({uint16_t(header + 1), size, m_.read16(uint16_t(header), kOwnerOffset)});
    if (kind == 'Z') break;
    header += 1u + size;
  }
  return out;
}

bool MemoryArena::intact() const {
  std::vector<ArenaBlock> chain = blocks();
  if (chain.empty()) return false;
  const ArenaBlock& last = chain.back();
  return m_.read8(uint16_t(last.segment - 1), kKindOffset) == 'Z' && last.segment + last.paragraphs == end_;
}

std::optional<ArenaBlock> MemoryArena::find(uint16_t segment) const {
  for (const ArenaBlock& b : blocks()) {
    if (b.segment == segment) return b;
  }
  return std::nullopt;
}

void MemoryArena::forget(uint16_t segment, uint16_t paragraphs) {
  m_.unregisterRoutinesIn(linear(segment, 0), linear(segment, 0) + uint32_t(paragraphs) * 16);
}

MemoryArena::Allocation MemoryArena::allocate(uint16_t paragraphs, uint16_t owner) {
  if (!intact()) return {kArenaTrashed, 0, 0};
  uint16_t largest = 0;
  for (const ArenaBlock& b : blocks()) {
    if (b.owner != kOwnerFree) continue;
    largest = std::max(largest, b.paragraphs);
    if (b.paragraphs < paragraphs) continue;
    uint16_t header = uint16_t(b.segment - 1);
    char kind = char(m_.read8(header, kKindOffset));
    if (b.paragraphs > paragraphs) {
      uint16_t rest = uint16_t(header + 1 + paragraphs);
      writeHeader(rest, kind, kOwnerFree, uint16_t(b.paragraphs - paragraphs - 1));
      kind = 'M';
    }
    writeHeader(header, kind, owner, paragraphs);
    return {kOk, b.segment, 0};
  }
  return {kNotEnoughMemory, 0, largest};
}

DosError MemoryArena::release(uint16_t segment) {
  if (!intact()) return kArenaTrashed;
  std::optional<ArenaBlock> block = find(segment);
  if (!block || block->owner == kOwnerFree) return kInvalidBlock;
  m_.write16(uint16_t(segment - 1), kOwnerOffset, kOwnerFree);
  forget(segment, block->paragraphs);
  mergeFreeNeighbours();
  return kOk;
}

MemoryArena::Allocation MemoryArena::resize(uint16_t segment, uint16_t paragraphs) {
  if (!intact()) return {kArenaTrashed, 0, 0};
  std::vector<ArenaBlock> chain = blocks();
  auto it = std::find_if(chain.begin(), chain.end(), [&](const ArenaBlock& b) { return b.segment == segment; });
  if (it == chain.end() || it->owner == kOwnerFree) return {kInvalidBlock, 0, 0};
  uint16_t header = uint16_t(segment - 1);
  char kind = char(m_.read8(header, kKindOffset));
  uint32_t available = it->paragraphs;
  auto next = std::next(it);
  bool nextFree = next != chain.end() && next->owner == kOwnerFree;
  if (nextFree) available += 1u + next->paragraphs;
  if (paragraphs > available) return {kNotEnoughMemory, 0, uint16_t(available)};
  if (nextFree) kind = char(m_.read8(uint16_t(next->segment - 1), kKindOffset));
  if (paragraphs < available) {
    uint16_t rest = uint16_t(segment + paragraphs);
    writeHeader(rest, kind, kOwnerFree, uint16_t(available - paragraphs - 1));
    kind = 'M';
  }
  std::string name = nameOf(segment);
  writeHeader(header, kind, it->owner, paragraphs);
  setName(segment, name);
  if (paragraphs < it->paragraphs) forget(uint16_t(segment + paragraphs), uint16_t(it->paragraphs - paragraphs));
  mergeFreeNeighbours();
  return {kOk, segment, 0};
}

void MemoryArena::releaseAllOwnedBy(uint16_t owner) {
  for (const ArenaBlock& b : blocks()) {
    if (b.owner == owner) release(b.segment);
  }
}

void MemoryArena::mergeFreeNeighbours() {
  bool merged = true;
  while (merged) {
    merged = false;
    std::vector<ArenaBlock> chain = blocks();
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      if (chain[i].owner != kOwnerFree || chain[i + 1].owner != kOwnerFree) continue;
      char kind = char(m_.read8(uint16_t(chain[i + 1].segment - 1), kKindOffset));
      writeHeader(uint16_t(chain[i].segment - 1), kind, kOwnerFree,
                  uint16_t(chain[i].paragraphs + 1 + chain[i + 1].paragraphs));
      merged = true;
      break;
    }
  }
}

void MemoryArena::setOwner(uint16_t segment, uint16_t owner) { m_.write16(uint16_t(segment - 1), kOwnerOffset, owner); }

void MemoryArena::setName(uint16_t segment, const std::string& name) {
  for (size_t i = 0; i < kNameLength; ++i) {
    m_.write8(uint16_t(segment - 1), uint16_t(kNameOffset + i), i < name.size() ? uint8_t(name[i]) : 0);
  }
}

std::string MemoryArena::nameOf(uint16_t segment) const {
  std::string out;
  for (size_t i = 0; i < kNameLength; ++i) {
    char c = char(m_.read8(uint16_t(segment - 1), uint16_t(kNameOffset + i)));
    if (c == 0) break;
    out += c;
  }
  return out;
}

}  // namespace pc::dos
