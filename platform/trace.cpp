#include "platform/trace.h"

#include <array>

#include "platform/machine.h"

namespace pc {

namespace {

struct CategoryName {
  TraceCategory category;
  std::string_view word;   // as the command line names it
  std::string_view column;  // as the trace shows it: one width for all
};
constexpr std::array<CategoryName, 4> kCategoryNames{{
    {TraceCategory::Int, "int", "int   "},
    {TraceCategory::Port, "port", "port  "},
    {TraceCategory::Vector, "vector", "vector"},
    {TraceCategory::Dos, "dos", "dos   "},
}};

std::optional<TraceCategories> categoryOfWord(std::string_view word) {
  if (word == "all") return kAllTraceCategories;
  for (const CategoryName& name : kCategoryNames) {
    if (name.word == word) return traceBit(name.category);
  }
  return std::nullopt;
}

std::string_view columnOf(TraceCategory category) {
  for (const CategoryName& name : kCategoryNames) {
    if (name.category == category) return name.column;
  }
  return "?     ";
}

}  // namespace

std::optional<TraceCategories> parseTraceCategories(std::string_view list) {
  TraceCategories set = 0;
  for (;;) {
    size_t comma = list.find(',');
    std::optional<TraceCategories> one = categoryOfWord(list.substr(0, comma));
    if (!one) return std::nullopt;
    set = TraceCategories(set | *one);
    if (comma == std::string_view::npos) return set;
    list.remove_prefix(comma + 1);
  }
}

std::string traceTime(uint64_t time) {
  // Whole seconds and the rest apart: no overflow however long a session runs.
  uint64_t micros = time / kUnitsPerSecond * 1'000'000 + time % kUnitsPerSecond * 1'000'000 / kUnitsPerSecond;
  std::string digits = std::to_string(micros);
  constexpr size_t kWidth = 12;
  return digits.size() < kWidth ? std::string(kWidth - digits.size(), '0') + digits : digits;
}

void Trace::write(uint64_t time, TraceCategory category, std::string_view text) {
  if (!on(category) || !sink_) return;
  std::string line = traceTime(time);
  line += ' ';
  line += columnOf(category);
  line += ' ';
  line += text;
  sink_->line(line);
}

}  // namespace pc
