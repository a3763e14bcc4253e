// A bare machine with one driver image loaded behind a made-up prefix,
// and small fake BIOS services that record what the driver asks for.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/core/context.h"
#include "driver/core/image.h"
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

struct DriverFixture {
  pc::Machine m;
  DriverContext ctx;
  explicit DriverFixture(const BuildProfile& profile) : ctx(loadDriverImage(m, profile, kTestPsp)) {}
};

}  // namespace dumpo::testing
