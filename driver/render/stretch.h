// Horizontal stretching of a band line: a period of two runs of buffer
// columns, each column of a run sent once plus a number of extra copies.
#pragma once

#include <cstdint>

namespace dumpo {

struct StretchRuns {
  uint16_t runA;
  uint16_t extraA;
  uint16_t runB;
  uint16_t extraB;
};

inline constexpr StretchRuns kNoStretch{1, 0, 0, 0};

// Printer columns sent for n buffer columns.
constexpr uint32_t stretchedCount(const StretchRuns& s, uint32_t n) {
  uint32_t period = uint32_t(s.runA) + s.runB;
  if (period == 0) return n;  // no period: every column once
  uint32_t k = n / period;
  uint32_t rest = n % period;
  uint32_t a = uint32_t(s.extraA) + 1;
  uint32_t b = uint32_t(s.extraB) + 1;
  uint32_t restA = rest < s.runA ? rest : s.runA;
  uint32_t restB = rest > s.runA ? rest - s.runA : 0;
  return k * (a * s.runA + b * s.runB) + a * restA + b * restB;
}

}  // namespace dumpo
