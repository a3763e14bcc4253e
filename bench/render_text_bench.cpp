// A full 80 x 25 colour text screen printed with background shading
// through the simulated video BIOS, against a floor measured in the same
// run: reading the 2000 cells straight from video memory and writing as
// many bytes into a buffer as the print sends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/driver_bench_pc.h"
#include "bench/ratio_reporter.h"
#include "driver/job/image.h"
#include "driver/render/render.h"
#include "driver/screen/geometry.h"
#include "platform/machine.h"
#include "platform/video/video_system.h"

namespace {

constexpr uint32_t kTextMemory = 0xB8000;
constexpr int kCells = 80 * 25;

enum class Screen { Colours, Blank };

// CGA in 80 x 25 colour text.
struct BenchPc : bench::DriverBenchPc {
  explicit BenchPc(Screen screen = Screen::Colours) : DriverBenchPc(pc::AdapterKind::Cga, 0x03, 1 << 20) {
    // A screen of text in all sixteen colours on all eight backgrounds,
    // or blanks in grey on black: the cost of a print that sends nothing
    // but its frame and line feeds.
    for (int i = 0; i < kCells; ++i) {
      bool blank = screen == Screen::Blank;
      m.write8(kTextMemory + uint32_t(2 * i), blank ? uint8_t(' ') : uint8_t('A' + i % 26));
      m.write8(kTextMemory + uint32_t(2 * i) + 1, blank ? uint8_t(0x07) : uint8_t((i * 7) & 0x7F));
    }
    using namespace dumpo;
    ctx.set(dv::mode, 3);
    ctx.set(dv::page, 0);
    ctx.set(dv::printMode, 2);
    ctx.set(dv::colourPrint, 1);
    ctx.set(dv::background, 1);
    deriveGeometry(ctx);
  }
};

size_t bytesOfOnePrint() {
  BenchPc pc;
  dumpo::runTextPrinter(pc.ctx, uint8_t(dumpo::TextPrinter::Colour80));
  return pc.printed.size();
}

void printColourText(benchmark::State& state, Screen screen) {
  BenchPc pc(screen);
  for (auto _ : state) {
    pc.printed.clear();
    dumpo::runTextPrinter(pc.ctx, uint8_t(dumpo::TextPrinter::Colour80));
    benchmark::DoNotOptimize(pc.printed.data());
  }
  state.counters["bytes"] = double(pc.printed.size());
}

void ColourTextPrint(benchmark::State& state) { printColourText(state, Screen::Colours); }
BENCHMARK(ColourTextPrint)->Unit(benchmark::kMicrosecond);

// The fixed part: the same print of a blank screen, every cell still read
// through the BIOS.
void BlankTextPrint(benchmark::State& state) { printColourText(state, Screen::Blank); }
BENCHMARK(BlankTextPrint)->Unit(benchmark::kMicrosecond);

void Floor(benchmark::State& state) {
  BenchPc pc;
  const size_t bytes = bytesOfOnePrint();
  std::vector<uint8_t> out(bytes);
  for (auto _ : state) {
    uint8_t acc = 0;
    for (int i = 0; i < kCells; ++i) acc = uint8_t(acc + pc.m.read8(kTextMemory + uint32_t(2 * i)) + pc.m.read8(kTextMemory + uint32_t(2 * i) + 1));
    for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(acc + i);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv, [](const bench::Times& t) {
    auto floor = t.find("Floor");
    auto print = t.find("ColourTextPrint");
    if (floor == t.end() || print == t.end() || floor->second <= 0) return;
    auto blank = t.find("BlankTextPrint");
    if (blank != t.end()) {
      std::printf("\nIts fixed part, a blank screen: %.1f us (the 4000 BIOS calls that read the cells, the passes)\n",
                  blank->second);
    }
    std::printf("Colour text print: %.1f times the floor (%.1f us against %.1f us; target at most 10)\n",
                print->second / floor->second, print->second, floor->second);
  });
}
