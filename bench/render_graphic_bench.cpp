// EGA 640 x 350 in 16 colours printed in colour with background at the
// largest DUMPO24H size, against a floor measured in the same run:
// reading every pixel once from the four planes kept in flat memory and
// writing as many bytes into a buffer as the print sends. Two more runs
// show where the time goes: the print's bytes alone through the driver's
// byte sender (one interrupt 17h each, as every byte reaches the printer),
// and the least any interrupt per byte costs, one indirect call.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/driver_bench_pc.h"
#include "bench/ratio_reporter.h"
#include "driver/job/image.h"
#include "driver/printer/channel.h"
#include "driver/render/render.h"
#include "driver/screen/access.h"
#include "driver/screen/geometry.h"
#include "platform/machine.h"
#include "platform/video/video_system.h"

namespace {

constexpr uint16_t kWidth = 640;
constexpr uint16_t kHeight = 350;
constexpr uint8_t kMode = 0x10;
constexpr uint8_t kLargestSize = 2;  // 20,3 x 27,1 cm

uint8_t picture(uint16_t x, uint16_t y) { return uint8_t(((x / 40) + (y / 25) * 3 + ((x ^ y) & 1)) & 0x0F); }

// EGA on a 64-colour display holding the picture.
struct BenchPc : bench::DriverBenchPc {
  BenchPc() : DriverBenchPc(pc::AdapterKind::Ega64, kMode, 1 << 23) {
    using namespace dumpo;
    ctx.set(dv::egaPresent, 1);
    ctx.set(dv::egaColour, 1);
    ctx.set(dv::ega64Colours, 1);
    ctx.set(dv::egaActive, 1);
    ctx.set(dv::mode, kMode);
    ctx.set(dv::biosMode, kMode);
    ctx.set(dv::page, 0);
    ctx.set(dv::printMode, 0);
    ctx.set(dv::colourPrint, 1);
    ctx.set(dv::background, 1);
    deriveGeometry(ctx);
    for (uint16_t y = 0; y < kHeight; ++y) {
      for (uint16_t x = 0; x < kWidth; ++x) writePixel(ctx, x, y, picture(x, y));
    }
    uint16_t entry = uint16_t(dv::graphicParamTable.offset + 2 * (4 * kMode + kLargestSize));
    block = ctx.data.wordAt(entry);
  }
  void print() {
    printed.clear();
    dumpo::printGraphic(ctx, block);
  }
  uint16_t block = 0;
};

void GraphicPrint(benchmark::State& state) {
  BenchPc pc;
  for (auto _ : state) {
    pc.print();
    benchmark::DoNotOptimize(pc.printed.data());
  }
  state.counters["bytes"] = double(pc.printed.size());
}
BENCHMARK(GraphicPrint)->Unit(benchmark::kMillisecond);

void Floor(benchmark::State& state) {
  BenchPc pc;
  pc.print();
  const size_t bytes = pc.printed.size();
  // The four planes as flat memory: 80 bytes a line.
  std::array<std::vector<uint8_t>, 4> planes;
  for (auto& p : planes) p.assign(80 * kHeight, 0);
  for (uint16_t y = 0; y < kHeight; ++y) {
    for (uint16_t x = 0; x < kWidth; ++x) {
      uint8_t v = picture(x, y);
      for (size_t p = 0; p < 4; ++p) {
        if (v & (1u << p)) planes[p][size_t(y * 80 + x / 8)] |= uint8_t(0x80 >> (x & 7));
      }
    }
  }
  std::vector<uint8_t> out(bytes);
  for (auto _ : state) {
    uint32_t acc = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        uint32_t at = y * 80 + x / 8;
        uint32_t bit = 7 - (x & 7);
        uint32_t v = 0;
        for (int p = 3; p >= 0; --p) v = v * 2 + ((planes[size_t(p)][at] >> bit) & 1);
        acc += v;
      }
    }
    for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(acc + i);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond);

// The printer bytes alone: as many bytes as the print sends, each handed
// to the driver's byte sender, which calls interrupt 17h for it. Nothing
// is read from the screen and nothing composed: what is left of the
// print's time above this is the rendering's.
void PrinterBytesOnly(benchmark::State& state) {
  BenchPc pc;
  pc.print();
  const size_t bytes = pc.printed.size();
  dumpo::selectSender(pc.ctx);
  for (auto _ : state) {
    pc.printed.clear();
    for (size_t i = 0; i < bytes; ++i) dumpo::sendByte(pc.ctx, uint8_t(i));
    benchmark::DoNotOptimize(pc.printed.data());
  }
}
BENCHMARK(PrinterBytesOnly)->Unit(benchmark::kMillisecond);

// The least any interrupt per byte can cost: for each byte the vector
// read from a flat vector table and one call through it of a routine
// that keeps the byte. No machine, no driver, no BIOS.
void BareInterruptPerByte(benchmark::State& state) {
  BenchPc pc;
  pc.print();
  const size_t bytes = pc.printed.size();
  std::vector<uint8_t> vectorTable(1024);
  vectorTable[0x17 * 4 + 2] = 1;
  std::vector<uint8_t> out;
  out.reserve(bytes);
  std::array<std::function<void(pc::Regs&)>, 16> routines;
  for (auto& r : routines) r = [&out](pc::Regs& regs) { out.push_back(regs.al()); regs.setAh(0x90); };
  for (auto _ : state) {
    out.clear();
    for (size_t i = 0; i < bytes; ++i) {
      pc::Regs regs;
      regs.setAl(uint8_t(i));
      const uint8_t* v = &vectorTable[0x17 * 4];
      routines[(v[0] ^ v[2]) & 15](regs);
      if (regs.ah() & 1) break;
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BareInterruptPerByte)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv, [](const bench::Times& t) {
    auto floor = t.find("Floor");
    auto print = t.find("GraphicPrint");
    auto bytes = t.find("PrinterBytesOnly");
    auto bare = t.find("BareInterruptPerByte");
    if (floor == t.end() || floor->second <= 0) return;
    if (print != t.end()) {
      std::printf("\nGraphic print: %.1f times the floor (%.2f ms against %.2f ms)\n",
                  print->second / floor->second, print->second, floor->second);
    }
    if (bytes != t.end()) {
      std::printf("Its printer bytes alone, one interrupt 17h each: %.1f times the floor (%.2f ms)\n",
                  bytes->second / floor->second, bytes->second);
    }
    if (bare != t.end()) {
      std::printf("One bare indirect call a byte, nothing else: %.1f times the floor (%.2f ms)\n",
                  bare->second / floor->second, bare->second);
    }
    // Every byte goes through interrupt 17h, so what the print cannot go
    // below is the floor and one interrupt a byte added.
    if (print != t.end() && bare != t.end()) {
      double inherent = floor->second + bare->second;
      std::printf("Graphic print: %.1f times its inherent floor (%.2f ms against %.2f ms; target at most 2)\n",
                  print->second / inherent, print->second, inherent);
    }
  });
}
