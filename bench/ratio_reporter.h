// Runs the benchmarks of one program and hands their CPU times to a
// printer of ratios, so each benchmark can state its cost against a floor
// measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

using Times = std::map<std::string, double>;  // benchmark name -> CPU time per iteration

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  const Times& times() const { return times_; }

 private:
  Times times_;
};

inline int runWithRatios(int argc, char** argv, const std::function<void(const Times&)>& printRatios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter.times());
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
