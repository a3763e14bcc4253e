#include "platform/machine.h"

#include <gtest/gtest.h>

#include <array>

namespace pc {
namespace {

TEST(Machine, InterruptCallsTheRoutineWhereTheVectorPoints) {
  Machine m;
  int calls = 0;
  m.registerRoutine(FarPtr{0x0100, 0x1234}, [&](Regs& r) {
    ++calls;
    r.ax = 0x4242;
  });
  m.setVector(0x60, FarPtr{0x0100, 0x1234});
  Regs r;
  m.intr(0x60, r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.ax, 0x4242);
  EXPECT_EQ(m.read16(0, 0x60 * 4), 0x0100);
  EXPECT_EQ(m.read16(0, 0x60 * 4 + 2), 0x1234);
}

TEST(Machine, AHandlerChainsToTheVectorItSaved) {
  Machine m;
  std::string order;
  m.registerRoutine(FarPtr{0, 0x2000}, [&](Regs&) { order += "old "; });
  m.setVector(0x61, FarPtr{0, 0x2000});
  FarPtr saved = m.vector(0x61);
  m.registerRoutine(FarPtr{0, 0x3000}, [&, saved](Regs& r) {
    order += "new ";
    m.callInterruptRoutine(saved, r);
  });
  m.setVector(0x61, FarPtr{0, 0x3000});
  Regs r;
  m.intr(0x61, r);
  EXPECT_EQ(order, "new old ");
}

TEST(Machine, AVectorWhereNoRoutineStandsIsAFatalErrorOfThePc) {
  Machine m;
  m.setVector(0x62, FarPtr{0x0010, 0x5000});
  Regs r;
  try {
    m.intr(0x62, r);
    FAIL() << "no error";
  } catch (const PcFatal& e) {
    EXPECT_STREQ(e.what(), "interrupt 62h leads to 5000:0010, where no routine stands");
  }
}

TEST(Machine, FreeingAnAreaUnregistersItsRoutines) {
  Machine m;
  m.registerRoutine(FarPtr{0x10, 0x1000}, [](Regs&) {});
  m.registerRoutine(FarPtr{0x10, 0x2000}, [](Regs&) {});
  m.unregisterRoutinesIn(0x10000, 0x20000);
  EXPECT_FALSE(m.hasRoutine(FarPtr{0x10, 0x1000}));
  EXPECT_TRUE(m.hasRoutine(FarPtr{0x10, 0x2000}));
}

TEST(Machine, TimerInterruptsFallDueWhileTheCpuWorksWithInterruptsEnabled) {
  Machine m;
  int ticks = 0;
  m.registerRoutine(FarPtr{0, 0xF100}, [&](Regs&) {
    ++ticks;
    m.out(0x20, 0x20);
  });
  m.setVector(8, FarPtr{0, 0xF100});
  m.burn(kTimerPeriod * 10 + 1);
  EXPECT_EQ(ticks, 10);
  m.cli();
  m.burn(kTimerPeriod * 5);
  EXPECT_EQ(ticks, 10);  // no window while interrupts are disabled
  m.sti();
  m.interruptWindow();
  EXPECT_EQ(ticks, 11);  // one latched request; the rest are lost
}

TEST(Machine, ARoutineRunsWithInterruptsDisabledAndTheFlagComesBack) {
  Machine m;
  bool enabledInside = true;
  m.registerRoutine(FarPtr{0, 0x4000}, [&](Regs&) { enabledInside = m.interruptsEnabled(); });
  m.setVector(0x63, FarPtr{0, 0x4000});
  Regs r;
  m.intr(0x63, r);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(m.interruptsEnabled());
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// A program that frees the memory its own routine stands in (a removal
// running inside an interrupt) finishes the routine safely, and the
// routine is gone afterwards.
TEST(Machine, ARoutineThatUnregistersItselfFinishesSafely) {
  Machine m;
  std::string trace;
  auto text = std::make_shared<std::string>("still here");
  m.registerRoutine(FarPtr{0, 0x5000}, [&m, &trace, text](Regs&) {
    m.unregisterRoutinesIn(0x50000, 0x50010);
    m.registerRoutine(FarPtr{0, 0x5000}, [](Regs&) {});  // and something else moves in
    m.unregisterRoutinesIn(0x50000, 0x50010);
    trace = *text;  // the captures of the running routine are intact
  });
  m.setVector(0x64, FarPtr{0, 0x5000});
  Regs r;
  m.intr(0x64, r);
  EXPECT_EQ(trace, "still here");
  EXPECT_FALSE(m.hasRoutine(FarPtr{0, 0x5000}));
  EXPECT_THROW(m.intr(0x64, r), PcFatal);
}

// A device page that keeps what is written to it and counts its accesses.
struct CountingPage : MemoryDevice {
  std::array<uint8_t, 0x1000> bytes{};
  int accesses = 0;
  uint8_t read(uint32_t address) override {
    ++accesses;
    return bytes[address & 0xFFF];
  }
  void write(uint32_t address, uint8_t value) override {
    ++accesses;
    bytes[address & 0xFFF] = value;
  }
};

// A word is two bytes at offset and offset + 1 of its segment, wherever
// they fall: the end of a segment, a page that belongs to a device, the
// end of the address space.
TEST(Machine, AWordIsItsTwoBytesWhereverItFalls) {
  struct Case {
    const char* what;
    uint16_t segment, offset;
    uint32_t low, high;  // linear addresses of its bytes
    int deviceAccesses;  // for a write and a read of the word
  };
  const Case cases[] = {
      {"plain RAM", 0x2000, 0x0010, 0x20010, 0x20011, 0},
      {"end of a segment", 0x2000, 0xFFFF, 0x2FFFF, 0x20000, 0},
      {"second byte on a device page", 0x2000, 0x0FFF, 0x20FFF, 0x21000, 2},
      {"first byte on a device page", 0x2000, 0x1FFF, 0x21FFF, 0x22000, 2},
      {"end of the address space", 0xFFFF, 0x000F, 0xFFFFF, 0x00000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    CountingPage device;
    m.mapMemory(0x21000, 0x1000, &device);
    m.write16(c.segment, c.offset, 0xBEEF);
    EXPECT_EQ(m.read8(c.low), 0xEF);
    EXPECT_EQ(m.read8(c.high), 0xBE);
    device.accesses = 0;
    m.write16(c.segment, c.offset, 0x1234);
    EXPECT_EQ(m.read16(c.segment, c.offset), 0x1234);
    EXPECT_EQ(device.accesses, c.deviceAccesses);
  }
}

}  // namespace
}  // namespace pc
