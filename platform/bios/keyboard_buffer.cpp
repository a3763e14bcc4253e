#include "platform/bios/keyboard_buffer.h"

#include "platform/bios/bios_data_area.h"

namespace pc::keybuf {

namespace {
// Head and tail hold offsets in segment 0040h: the slots of the ring.
constexpr uint16_t kFirstSlot = bda::kKeyboardBuffer.offset;
constexpr uint16_t kPastLastSlot = bda::kKeyboardBuffer.offset + bda::kKeyboardBuffer.size;

uint16_t advance(uint16_t pointer) {
  pointer = uint16_t(pointer + 2);
  return pointer >= kPastLastSlot ? kFirstSlot : pointer;
}
// A pointer damaged by a program is taken back into the ring rather than
// followed out of it.
uint16_t sane(uint16_t pointer) {
  if (pointer < kFirstSlot || pointer >= kPastLastSlot || (pointer & 1) != 0) return kFirstSlot;
  return pointer;
}
}  // namespace

void reset(Machine& m) {
  bda::Area area(m);
  area.setWord(bda::kBufferHead, kFirstSlot);
  area.setWord(bda::kBufferTail, kFirstSlot);
}

bool isEmpty(Machine& m) {
  bda::Area area(m);
  return area.word(bda::kBufferHead) == area.word(bda::kBufferTail);
}

bool isFull(Machine& m) {
  bda::Area area(m);
  return advance(sane(area.word(bda::kBufferTail))) == area.word(bda::kBufferHead);
}

bool store(Machine& m, uint16_t keyWord) {
  if (isFull(m)) return false;
  bda::Area area(m);
  uint16_t tail = sane(area.word(bda::kBufferTail));
  area.setWord(tail, keyWord);
  area.setWord(bda::kBufferTail, advance(tail));
  return true;
}

std::optional<uint16_t> peek(Machine& m) {
  if (isEmpty(m)) return std::nullopt;
  bda::Area area(m);
  return area.word(sane(area.word(bda::kBufferHead)));
}

std::optional<uint16_t> take(Machine& m) {
  if (isEmpty(m)) return std::nullopt;
  bda::Area area(m);
  uint16_t head = sane(area.word(bda::kBufferHead));
  uint16_t word = area.word(head);
  area.setWord(bda::kBufferHead, advance(head));
  return word;
}

}  // namespace pc::keybuf
