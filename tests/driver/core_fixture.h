// A bare machine with one driver image loaded behind a made-up prefix,
// and small fake BIOS services that record what the driver asks for.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "driver/core/context.h"
#include "driver/job/image.h"
#include "platform/guest/bios_data.h"
#include "platform/machine.h"

namespace dumpo::testing {

inline constexpr uint16_t kTestPsp = 0x1000;

// One routine at a fresh ROM address, put in force as interrupt n.
inline void fakeInterrupt(pc::Machine& m, uint8_t n, pc::Routine routine) {
  m.setVector(n, m.registerRomRoutine(std::move(routine)));
}

// Bytes that a fake interrupt 17h accepted, with an optional time-out
// after `acceptLimit` bytes.
struct FakePrinter {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> printerNumbers;
  size_t acceptLimit = SIZE_MAX;

  void install(pc::Machine& m) {
    fakeInterrupt(m, 0x17, [this](pc::Regs& r) {
      if (r.ah() != 0) return;
      if (bytes.size() >= acceptLimit) {
        r.setAh(0x01);  // time-out
        return;
      }
      bytes.push_back(r.al());
      printerNumbers.push_back(uint8_t(r.dx));
      r.setAh(0x90);
    });
  }
};


// Interrupt 8 counting the BIOS tick count at 0040:006C (wrapping at
// midnight) and interrupt 1Ah function 00h reading it.
struct FakeTimer {
  static constexpr uint32_t kTicksPerDay = 0x1800B0;
  void install(pc::Machine& m, uint32_t start = 0) {
    pc::bda::biosData(m).set(pc::bda::kTickCount, start);
    fakeInterrupt(m, 0x08, [&m](pc::Regs&) {
      uint32_t t = pc::bda::biosData(m).get(pc::bda::kTickCount);
      if (++t >= kTicksPerDay) {
        t = 0;
        pc::bda::biosData(m).set(pc::bda::kMidnightFlag, 1);
      }
      pc::bda::biosData(m).set(pc::bda::kTickCount, t);
      m.out(0x20, 0x20);
    });
    fakeInterrupt(m, 0x1A, [&m](pc::Regs& r) {
      if (r.ah() != 0) return;
      uint32_t ticks = pc::bda::biosData(m).get(pc::bda::kTickCount);
      r.dx = uint16_t(ticks);
      r.cx = uint16_t(ticks >> 16);
      r.setAl(pc::bda::biosData(m).get(pc::bda::kMidnightFlag));
      pc::bda::biosData(m).set(pc::bda::kMidnightFlag, 0);
    });
  }
};

// The speaker on timer channel 2: tones as frequency and whole ticks.
struct FakeSpeaker : pc::PortDevice {
  struct Tone {
    unsigned hz;
    unsigned ticks;
    friend bool operator==(const Tone&, const Tone&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Tone& t) {
      return os << t.hz << " Hz " << t.ticks << " ticks";
    }
  };
  pc::Machine* m = nullptr;
  std::vector<Tone> tones;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  uint8_t gate = 0;
  uint16_t divisor = 0;
  bool lowByteNext = true;
  pc::VirtualTime started = 0;

  void install(pc::Machine& machine) {
    m = &machine;
    machine.mapPorts(0x42, 0x43, this);
    machine.mapPorts(0x61, 0x61, this);
  }
  uint8_t in(uint16_t port) override { return port == 0x61 ? gate : 0; }
  void out(uint16_t port, uint8_t v) override {
    writes.emplace_back(port, v);
    if (port == 0x43) lowByteNext = true;
    if (port == 0x42) {
      divisor = lowByteNext ? uint16_t((divisor & 0xFF00) | v) : uint16_t((divisor & 0x00FF) | (v << 8));
      lowByteNext = !lowByteNext;
    }
    if (port != 0x61) return;
    bool wasOn = (gate & 3) == 3;
    gate = v;
    bool on = (gate & 3) == 3;
    if (!wasOn && on) started = m->now();
    if (wasOn && !on) {
      double ticks = double(m->now() - started) / double(pc::kTimerPeriod);
      tones.push_back(Tone{unsigned(std::lround(1193181.0 / divisor)), unsigned(std::lround(ticks))});
    }
  }
};

// Interrupt 16h with a queue of keys (character, scan) and a shift state.
struct FakeKeyboard {
  std::deque<std::pair<uint8_t, uint8_t>> keys;
  uint8_t shift = 0;
  unsigned calls = 0;
  void install(pc::Machine& m) {
    fakeInterrupt(m, 0x16, [this](pc::Regs& r) { serve(r); });
  }
  void serve(pc::Regs& r) {
    ++calls;
    switch (r.ah()) {
      case 0x00:
        if (keys.empty()) throw std::runtime_error("read key with no key waiting");
        r.ax = uint16_t(keys.front().first | (keys.front().second << 8));
        keys.pop_front();
        break;
      case 0x01:
        r.setZero(keys.empty());
        if (!keys.empty()) r.ax = uint16_t(keys.front().first | (keys.front().second << 8));
        break;
      case 0x02: r.setAl(shift); break;
    }
  }
};

struct DriverFixture {
  pc::Machine m;
  DriverContext ctx;
  FakeTimer timer;
  FakeSpeaker speaker;
  FakeKeyboard keyboard;
  FakePrinter printer;
  explicit DriverFixture(const BuildProfile& profile) : ctx(loadDriverImage(m, profile, kTestPsp)) {
    timer.install(m);
    speaker.install(m);
    keyboard.install(m);
    printer.install(m);
  }
};

}  // namespace dumpo::testing
