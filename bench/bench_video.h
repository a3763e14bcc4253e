// A benchmark PC's display: one adapter with its video BIOS, powered on
// and switched to a mode through interrupt 10h.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/machine.h"
#include "platform/regs.h"
#include "platform/video/video_system.h"

namespace bench {

inline std::unique_ptr<pc::VideoSystem> startVideo(pc::Machine& m, pc::AdapterKind adapter, uint8_t mode) {
  auto video = std::make_unique<pc::VideoSystem>(m, pc::VideoConfig{{adapter}, 256, false});
  m.write16(0x0410, video->equipmentDisplayBits());
  video->powerOn();
  pc::Regs r;
  r.ax = mode;
  m.intr(0x10, r);
  return video;
}

}  // namespace bench
