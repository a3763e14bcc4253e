// A bare simulated PC with a loaded driver image and small stand-ins for
// the adapters: a recording video BIOS, an EGA with four bit planes, a
// monochrome status port with exact phase lengths and an MDA's mirrored
// 4 KB of video memory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "driver/core/profile.h"
#include "driver/job/image.h"
#include "driver/screen/geometry.h"
#include "platform/guest/bios_data.h"
#include "platform/machine.h"

namespace dumpo::screen_test {

// Interrupt 10h that records every call; read pixel (0Dh) and read
// character (08h) answer from the functions the test sets.
class FakeVideoBios {
 public:
  explicit FakeVideoBios(pc::Machine& m) {
    pc::FarPtr at = m.registerRomRoutine([this](pc::Regs& r) {
      calls.push_back(r);
      if (r.ah() == 0x0D) r.setAl(pixel(r.cx, r.dx));
      if (r.ah() == 0x08) r.ax = cell();
    });
    m.setVector(0x10, at);
  }
  std::vector<pc::Regs> calls;
  std::function<uint8_t(uint16_t, uint16_t)> pixel = [](uint16_t, uint16_t) { return uint8_t(0); };
  std::function<uint16_t()> cell = [] { return uint16_t(0x0720); };
};

// An EGA's video memory and the registers the driver programs: sequencer
// map mask, graphics controller data rotate (only 0), read map select,
// mode register (write modes 0 and 2) and bit mask, with the latches.
class FakeEga : public pc::MemoryDevice, public pc::PortDevice {
 public:
  explicit FakeEga(pc::Machine& m) {
    m.mapMemory(0xA0000, 0x10000, this);
    m.mapPorts(0x3C4, 0x3C5, this);
    m.mapPorts(0x3CE, 0x3CF, this);
    for (auto& p : planes) p.fill(0);
  }
  std::array<std::array<uint8_t, 0x10000>, 4> planes;
  uint8_t mapMask = 0x0F, readMap = 0, modeRegister = 0, bitMask = 0xFF, dataRotate = 0;
  std::vector<std::pair<uint16_t, uint8_t>> portWrites;
  std::vector<uint8_t> readMapsUsed;  // the read map in force at each memory read

  uint8_t read(uint32_t address) override {
    uint32_t off = address & 0xFFFF;
    for (size_t p = 0; p < 4; ++p) latch[p] = planes[p][off];
    readMapsUsed.push_back(readMap);
    return planes[readMap & 3][off];
  }
  void write(uint32_t address, uint8_t value) override {
    uint32_t off = address & 0xFFFF;
    for (size_t p = 0; p < 4; ++p) {
      if (!(mapMask & (1 << p))) continue;
      uint8_t data = (modeRegister & 3) == 2 ? ((value >> p) & 1 ? 0xFF : 0x00) : value;
      planes[p][off] = uint8_t((data & bitMask) | (latch[p] & ~bitMask));
    }
  }
  uint8_t in(uint16_t) override { return 0xFF; }
  void out(uint16_t port, uint8_t value) override {
    portWrites.emplace_back(port, value);
    if (port == 0x3C4) seqIndex = value;
    if (port == 0x3CE) gcIndex = value;
    if (port == 0x3C5 && seqIndex == 2) mapMask = value;
    if (port == 0x3CF) {
      if (gcIndex == 3) dataRotate = value;
      if (gcIndex == 4) readMap = value;
      if (gcIndex == 5) modeRegister = value;
      if (gcIndex == 8) bitMask = value;
    }
  }
  // Gives the dot at byte `offset`, bit `bit` (0 = leftmost) the colour
  // `value`: bit p of the value into plane p.
  void setPixel(uint16_t offset, int bit, uint8_t value) {
    for (size_t p = 0; p < 4; ++p) {
      uint8_t mask = uint8_t(0x80 >> bit);
      planes[p][offset] = uint8_t((value >> p) & 1 ? planes[p][offset] | mask : planes[p][offset] & ~mask);
    }
  }

 private:
  uint8_t seqIndex = 0, gcIndex = 0;
  std::array<uint8_t, 4> latch{};
};

// Monochrome status port whose bit 7 is clear for `clearReads` reads and
// then set for `setReads` reads, over and over (0 and 0 : never changes).
// It notes whether interrupts were enabled at each read.
class FakeStatusPort : public pc::PortDevice {
 public:
  FakeStatusPort(pc::Machine& m, uint32_t clearReads, uint32_t setReads) : m_(m), clear_(clearReads), set_(setReads) {
    m.mapPorts(0x3BA, 0x3BA, this);
  }
  uint8_t in(uint16_t) override {
    readsWithInterrupts += m_.interruptsEnabled() ? 1 : 0;
    ++reads;
    uint32_t period = clear_ + set_;
    if (period == 0) return 0x00;
    bool set = (position_++ % period) >= clear_;
    return set ? 0x80 : 0x00;
  }
  void out(uint16_t, uint8_t) override {}
  uint64_t reads = 0;
  uint64_t readsWithInterrupts = 0;

 private:
  pc::Machine& m_;
  uint32_t clear_, set_;
  uint64_t position_ = 0;
};

// An MDA's 4 KB of video memory, seen again at every 4 KB of B000h-B7FFh.
class MirroredMonoMemory : public pc::MemoryDevice {
 public:
  explicit MirroredMonoMemory(pc::Machine& m) { m.mapMemory(0xB0000, 0x8000, this); }
  uint8_t read(uint32_t address) override { return bytes[address & 0xFFF]; }
  void write(uint32_t address, uint8_t value) override { bytes[address & 0xFFF] = value; }
  std::array<uint8_t, 0x1000> bytes{};
};

// A driver image in a bare machine, with the settings screen access reads.
struct ScreenFixture : ::testing::Test {
  pc::Machine m;
  DriverContext ctx = loadDriverImage(m, kProfile24H, 0x1000);

  ScreenFixture() {
    loadImageScreen(ctx);
    // Port reads take virtual time, so the timer ticks during long polls.
    m.setVector(0x08, m.registerRomRoutine([this](pc::Regs&) { m.out(0x20, 0x20); }));
  }

  void biosByte(pc::guest::ByteField place, uint8_t value) { pc::bda::biosData(m).set(place, value); }
  void biosWord(pc::guest::WordField place, uint16_t value) { pc::bda::biosData(m).set(place, value); }
  // A job's video state for `mode`, then the per-mode set-up.
  void enterMode(uint8_t mode, uint8_t columns, bool direct = true, uint8_t page = 0) {
    ctx.set(dv::mode, mode);
    ctx.set(dv::page, page);
    ctx.set(dv::directScreen, direct ? 1 : 0);
    biosWord(pc::bda::kColumns, columns);
    deriveGeometry(ctx);
  }
};

}  // namespace dumpo::screen_test
