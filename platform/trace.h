// A trace of what the simulated PC did, one line per event, by category:
// interrupt calls, port accesses, vector changes and DOS calls. Each line
// starts with the virtual time in microseconds and the category, so two
// runs of one session give the same trace, and a changed printer stream
// or transcript can be followed back to the call that changed it.
//
// Off, it costs the PC one test of `any()` on its hot paths; the lines
// are built only when a category is on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

enum class TraceCategory : uint8_t {
  Int = 1,     // each interrupt call: software, hardware, chained
  Port = 2,    // each in and out
  Vector = 4,  // each write that changes an interrupt vector
  Dos = 8,     // each DOS call and what it returned
};
// A set of categories, one bit each.
using TraceCategories = uint8_t;
constexpr TraceCategories kAllTraceCategories = 0x0F;

constexpr TraceCategories traceBit(TraceCategory c) { return TraceCategories(c); }

// "int,port" or "all": the set, or nothing when a word is no category.
std::optional<TraceCategories> parseTraceCategories(std::string_view list);
// What parseTraceCategories accepts, for messages.
constexpr const char* kTraceCategoryWords = "int, port, vector, dos or all, separated by commas";

// Where the lines go; the host gives it (a file) and keeps it alive while
// the trace writes to it.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // One whole line, without its line feed.
  virtual void line(std::string_view text) = 0;
};

class Trace {
 public:
  bool any() const { return categories_ != 0; }
  bool on(TraceCategory c) const { return (categories_ & traceBit(c)) != 0; }
  TraceCategories categories() const { return categories_; }

  // Adds categories, writing to `sink` from now on.
  void start(TraceCategories categories, TraceSink& sink) {
    sink_ = &sink;
    categories_ = TraceCategories(categories_ | categories);
  }
  void stop(TraceCategories categories) { categories_ = TraceCategories(categories_ & ~categories); }

  // "000001234567 port   " and `text`; `time` in the machine's units.
  void write(uint64_t time, TraceCategory category, std::string_view text);

 private:
  TraceCategories categories_ = 0;
  TraceSink* sink_ = nullptr;
};

// The time column: virtual time in whole microseconds, twelve digits.
std::string traceTime(uint64_t time);

}  // namespace pc
