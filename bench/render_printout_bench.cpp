// The printout of the largest colour graphic stream of the golden pictures
// (tests/printout_streams.h) drawn at 360 dpi, against the floor of the
// same run: decoding the stream's commands without drawing them. The last
// line gives the drawing's time as a multiple of the decoding's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ratio_reporter.h"
#include "host/printout.h"
#include "host/printout_escp.h"
#include "tests/printout_streams.h"

namespace {

const std::string& stream() {
  static const std::string kStream = pc::test::colourPicture(6);
  return kStream;
}

void BM_DecodeOnly(benchmark::State& state) {
  for (auto _ : state) {
    size_t commands = 0;
    host::decodeEscP(stream(), [&commands](const host::EscPCommand&) { ++commands; });
    benchmark::DoNotOptimize(commands);
  }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_Draw360Dpi(benchmark::State& state) {
  host::PrintoutOptions options;
  options.dpi = 360;
  for (auto _ : state) {
    pc::DisplayImage pages = host::drawPrintout(stream(), options);
    benchmark::DoNotOptimize(pages.rgb.data());
  }
}
BENCHMARK(BM_Draw360Dpi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv, [](const bench::Times& times) {
    auto decode = times.find("BM_DecodeOnly"), draw = times.find("BM_Draw360Dpi");
    if (decode == times.end() || draw == times.end() || decode->second <= 0) return;
    std::printf("printout at 360 dpi: %.0f x the time of decoding the same stream (%zu bytes)\n",
                draw->second / decode->second, stream().size());
  });
}
