// The printout of the largest colour graphic stream of the golden pictures
// (tests/printout_streams.h) drawn at 360 dpi, against a floor measured in
// the same run: reading every byte of the stream once and writing every
// pixel of the pages once, the least any drawing of them must do. The last
// line gives the drawing's time as a multiple of the floor's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "host/printout.h"
#include "tests/printout_streams.h"

namespace {

const std::string& stream() {
  static const std::string kStream = pc::test::colourPicture(6);
  return kStream;
}

host::PrintoutOptions at360Dpi() {
  host::PrintoutOptions options;
  options.dpi = 360;
  return options;
}

size_t pagePixels() {
  static const size_t kPixels = host::drawPrintout(stream(), at360Dpi()).rgb.size();
  return kPixels;
}

void BM_Floor(benchmark::State& state) {
  std::vector<uint32_t> pixels(pagePixels());
  for (auto _ : state) {
    uint32_t sum = 0;
    for (char c : stream()) sum += uint32_t(uint8_t(c));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFFFFFF ^ (sum & 1);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_Draw360Dpi(benchmark::State& state) {
  const host::PrintoutOptions options = at360Dpi();
  for (auto _ : state) {
    pc::DisplayImage pages = host::drawPrintout(stream(), options);
    benchmark::DoNotOptimize(pages.rgb.data());
  }
}
BENCHMARK(BM_Draw360Dpi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv, [](const bench::Times& times) {
    auto floor = times.find("BM_Floor"), draw = times.find("BM_Draw360Dpi");
    if (floor == times.end() || draw == times.end() || floor->second <= 0) return;
    std::printf("printout at 360 dpi: %.1f x its floor (%.1f ms against %.2f ms; %zu stream bytes, %zu pixels)\n",
                draw->second / floor->second, draw->second, floor->second, stream().size(), pagePixels());
  });
}
