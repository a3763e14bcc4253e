// The printer bytes of a pass line held back to go out as one run: a
// buffer the size of the widest line, filled a byte at a time with no
// more than a compare and a store, and grown should a line be longer.
// A short line (a text strike line) stays in the object itself: a text
// print makes hundreds of them, and the allocator would cost more than
// the line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace dumpo {

class HeldBytes {
 public:
  static constexpr size_t kInlineCapacity = 128;

  explicit HeldBytes(size_t capacity) : capacity_(std::max(capacity, kInlineCapacity)) {
    if (capacity_ > kInlineCapacity) heap_ = std::unique_ptr<uint8_t[]>(new uint8_t[capacity_]);
    begin_ = heap_ ? heap_.get() : inline_;
    clear();
  }
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;

  void push(uint8_t b) {
    if (next_ == end_) [[unlikely]] grow(1);
    *next_++ = b;
  }
  void append(const uint8_t* bytes, size_t count) {
    if (count > size_t(end_ - next_)) [[unlikely]] grow(count);
    next_ = std::copy_n(bytes, count, next_);
  }
  // A column of one or three bytes: the stores and one count, no copy
  // loop.
  void appendColumn(const uint8_t* column, size_t count) {
    uint8_t* at = next_;
    if (size_t(end_ - at) < 3) [[unlikely]] {
      grow(3);
      at = next_;
    }
    at[0] = column[0];
    if (count == 3) {
      at[1] = column[1];
      at[2] = column[2];
    }
    next_ = at + (count == 3 ? 3 : 1);
  }
  const uint8_t* data() const { return begin_; }
  size_t size() const { return size_t(next_ - begin_); }
  void clear() {
    next_ = begin_;
    end_ = next_ + capacity_;
  }

 private:
  [[gnu::noinline]] void grow(size_t more) {
    size_t used = size();
    size_t capacity = std::max(2 * capacity_, used + more);
    auto bigger = std::unique_ptr<uint8_t[]>(new uint8_t[capacity]);
    std::copy_n(begin_, used, bigger.get());
    heap_ = std::move(bigger);
    begin_ = heap_.get();
    capacity_ = capacity;
    next_ = begin_ + used;
    end_ = begin_ + capacity_;
  }

  uint8_t inline_[kInlineCapacity];
  std::unique_ptr<uint8_t[]> heap_;
  uint8_t* begin_ = nullptr;
  size_t capacity_;
  uint8_t* next_ = nullptr;
  uint8_t* end_ = nullptr;
};

}  // namespace dumpo
