// The PC a driver benchmark prints on: one adapter in a given mode with its
// video BIOS, a DUMPO24H image, a printer on interrupt 17h that keeps its
// bytes in memory and is always ready, a keyboard with no key waiting.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_video.h"
#include "driver/core/context.h"
#include "driver/job/image.h"
#include "platform/machine.h"
#include "platform/video/video_system.h"

namespace bench {

struct DriverBenchPc {
  DriverBenchPc(pc::AdapterKind adapter, uint8_t mode, size_t expectedBytes)
      : ctx(dumpo::loadDriverImage(m, dumpo::kProfile24H, 0x1000)) {
    video = startVideo(m, adapter, mode);
    m.setVector(0x17, m.registerRomRoutine(pc::nativeRoutine<&DriverBenchPc::print, &DriverBenchPc::printRun>(this)));
    m.setVector(0x16, m.registerRomRoutine([](pc::Regs& regs) { regs.setZero(true); }));
    // The timer's ticks are served as a PC's BIOS serves them, so that no
    // tick stays overdue and every port access and call is the common one.
    m.setVector(0x08, m.registerRomRoutine([this](pc::Regs&) { m.out(0x20, 0x20); }));
    printed.reserve(expectedBytes);
    ctx.set(dumpo::dv::port, 1);
    ctx.set(dumpo::dv::savedKeyboard, 0);
    ctx.set(dumpo::dv::jobFormFeed, 0);
  }

  // The printer's routine, a routine of the machine's own as the BIOS
  // one is: a byte at a time, or a run of them when the machine allows.
  void print(pc::Regs& regs) {
    printed.push_back(regs.al());
    regs.setAh(0x90);
  }
  size_t printRun(pc::Regs& regs, const uint8_t* bytes, size_t count, pc::QuietRun quiet) {
    count = std::min<size_t>(count, size_t(quiet.room / quiet.callCost));
    if (count == 0) return 0;
    printed.insert(printed.end(), bytes, bytes + count);
    regs.ax = uint16_t(0x9000 | bytes[count - 1]);
    return count;
  }

  pc::Machine m;
  std::unique_ptr<pc::VideoSystem> video;
  dumpo::DriverContext ctx;
  std::vector<uint8_t> printed;
};

}  // namespace bench
