// The cost of the paths a graphics print reads every pixel through: a BIOS
// pixel read (interrupt 10h function 0Dh), a direct read of video memory
// and a port access, each as a ratio to a plain memory read measured in
// the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_video.h"
#include "bench/ratio_reporter.h"
#include "platform/machine.h"
#include "platform/video/video_system.h"

namespace {

struct BenchPc {
  explicit BenchPc(pc::AdapterKind kind, uint8_t mode) {
    video = bench::startVideo(m, kind, mode);
    // No timer handler is installed here: keep hardware interrupts out.
    m.cli();
  }
  pc::Machine m;
  std::unique_ptr<pc::VideoSystem> video;
};

void PlainMemoryRead(benchmark::State& state) {
  BenchPc pc(pc::AdapterKind::Cga, 6);
  uint32_t address = 0x10000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc.m.read8(address));
    address = (address + 1) & 0x1FFFF;
  }
}
BENCHMARK(PlainMemoryRead);

void VideoMemoryRead(benchmark::State& state) {
  bool ega = state.range(0);
  BenchPc pc(ega ? pc::AdapterKind::Ega64 : pc::AdapterKind::Cga, ega ? 0x10 : 6);
  uint32_t base = ega ? 0xA0000 : 0xB8000;
  uint32_t offset = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc.m.read8(base + offset));
    offset = (offset + 1) & 0x3FFF;
  }
}
BENCHMARK(VideoMemoryRead)->Arg(0)->Arg(1)->ArgName("ega");

void BiosPixelRead(benchmark::State& state) {
  bool ega = state.range(0);
  BenchPc pc(ega ? pc::AdapterKind::Ega64 : pc::AdapterKind::Cga, ega ? 0x10 : 6);
  uint16_t x = 0;
  pc::Regs r;
  for (auto _ : state) {
    r.ax = 0x0D00;
    r.bx = 0;
    r.cx = x;
    r.dx = 100;
    pc.m.intr(0x10, r);
    benchmark::DoNotOptimize(r.ax);
    x = uint16_t((x + 1) % 640);
  }
}
BENCHMARK(BiosPixelRead)->Arg(0)->Arg(1)->ArgName("ega");

void PortAccess(benchmark::State& state) {
  BenchPc pc(pc::AdapterKind::Hgc, 7);
  for (auto _ : state) benchmark::DoNotOptimize(pc.m.in(0x3BA));
}
BENCHMARK(PortAccess);

// Prints the usual table, then every result as a multiple of the plain
// memory read.
}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv, [](const bench::Times& t) {
    auto floor = t.find("PlainMemoryRead");
    if (floor == t.end() || floor->second <= 0) return;
    std::printf("\nCost relative to a plain memory read (%.2f ns):\n", floor->second);
    for (const auto& [name, time] : t) std::printf("  %-24s %8.1f x\n", name.c_str(), time / floor->second);
  });
}
