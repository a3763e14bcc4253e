// The PC a driver benchmark prints on: one adapter in a given mode with its
// video BIOS, a DUMPO24H image, a printer on interrupt 17h that keeps its
// bytes in memory and is always ready, a keyboard with no key waiting.
#pragma once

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
    m.setVector(0x17, m.registerRomRoutine([this](pc::Regs& regs) {
      printed.push_back(regs.al());
      regs.setAh(0x90);
    }));
    m.setVector(0x16, m.registerRomRoutine([](pc::Regs& regs) { regs.setZero(true); }));
    m.cli();  // no timer handler here: keep hardware interrupts out
    printed.reserve(expectedBytes);
    ctx.set(dumpo::dv::port, 1);
    ctx.set(dumpo::dv::savedKeyboard, 0);
    ctx.set(dumpo::dv::jobFormFeed, 0);
  }

  pc::Machine m;
  std::unique_ptr<pc::VideoSystem> video;
  dumpo::DriverContext ctx;
  std::vector<uint8_t> printed;
};

}  // namespace bench
