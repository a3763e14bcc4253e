// A bare machine with display adapters and the video BIOS, powered on the
// way the PC does it: equipment word first, then the adapters.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/guest/bios_data.h"
#include "platform/machine.h"
#include "platform/video/video_system.h"

namespace pc::test {

struct VideoPc {
  explicit VideoPc(VideoConfig config) : video(std::make_unique<VideoSystem>(m, std::move(config))) {
    bda::biosData(m).set(bda::kEquipment, video->equipmentDisplayBits());
    video->powerOn();
  }
  VideoPc(std::vector<AdapterKind> adapters, int egaKb = 256, bool saveArea = false)
      : VideoPc(VideoConfig{adapters, egaKb, saveArea}) {}

  Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    m.intr(0x10, r);
    return r;
  }
  uint8_t bda(guest::ByteField place) { return bda::biosData(m).get(place); }

  Machine m;
  std::unique_ptr<VideoSystem> video;
};

}  // namespace pc::test
