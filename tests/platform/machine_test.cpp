#include "platform/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/guest/segment_view.h"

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

// A native routine is called with its object; the vector is read on
// every call, so a program that points it elsewhere is obeyed at once,
// and pointing it back reaches the native routine again.
TEST(Machine, ANativeRoutineIsCalledWhileTheVectorPointsAtIt) {
  struct Counter {
    int calls = 0;
    void service(Regs& r) {
      ++calls;
      r.setAh(0x90);
    }
  };
  Machine m;
  Counter counter;
  FarPtr native = m.registerRomRoutine(nativeRoutine<&Counter::service>(&counter));
  int hookCalls = 0;
  m.registerRoutine(FarPtr{0, 0x3000}, [&](Regs& r) {
    ++hookCalls;
    r.setAh(0x01);
  });
  struct Step {
    FarPtr vector;
    uint8_t ah;
  };
  const Step steps[] = {{native, 0x90}, {FarPtr{0, 0x3000}, 0x01}, {native, 0x90}, {native, 0x90}};
  for (const Step& step : steps) {
    m.setVector(0x17, step.vector);
    Regs r;
    m.intr(0x17, r);
    EXPECT_EQ(r.ah(), step.ah);
  }
  EXPECT_EQ(counter.calls, 3);
  EXPECT_EQ(hookCalls, 1);
  m.unregisterRoutinesIn(native.linearAddress(), native.linearAddress() + 1);
  m.setVector(0x17, native);
  Regs r;
  EXPECT_THROW(m.intr(0x17, r), PcFatal);
}

// The routine a vector led to is remembered by the interrupt's number:
// what is registered again at the same address is what every interrupt
// that leads there calls next.
TEST(Machine, ARoutineRegisteredAgainAtItsAddressIsCalledThroughEveryVector) {
  Machine m;
  std::string calls;
  const FarPtr at{0, 0x4000};
  m.registerRoutine(at, [&](Regs&) { calls += "first "; });
  m.setVector(0x60, at);
  m.setVector(0x61, at);
  Regs r;
  m.intr(0x60, r);
  m.intr(0x61, r);
  m.registerRoutine(at, [&](Regs&) { calls += "second "; });
  m.intr(0x60, r);
  m.intr(0x61, r);
  EXPECT_EQ(calls, "first first second second ");
}

// A port is served by the device mapped at it: through the handlers the
// device gives for it, else through in() and out(); a port taken off the
// bus reads FFh and drops what is written.
TEST(Machine, APortGoesToTheHandlersItsDeviceGivesOrToTheDevice) {
  struct Device : PortDevice {
    std::string log;
    uint8_t in(uint16_t port) override {
      log += "in " + std::to_string(port) + " ";
      return 0x11;
    }
    void out(uint16_t port, uint8_t value) override { log += "out " + std::to_string(port) + "=" + std::to_string(value) + " "; }
    PortHandler handlerFor(uint16_t port) override {
      if (port != 0x301) return {};
      return PortHandler{[](void* d, uint16_t) -> uint8_t {
                           static_cast<Device*>(d)->log += "fast-in ";
                           return 0x22;
                         },
                         [](void* d, uint16_t, uint8_t v) {
                           static_cast<Device*>(d)->log += "fast-out=" + std::to_string(v) + " ";
                         },
                         this};
    }
  };
  Machine m;
  Device device;
  m.mapPorts(0x300, 0x302, &device);
  EXPECT_EQ(m.in(0x300), 0x11);
  EXPECT_EQ(m.in(0x301), 0x22);
  m.out(0x301, 5);
  m.out(0x302, 6);
  EXPECT_EQ(device.log, "in 768 fast-in fast-out=5 out 770=6 ");
  m.mapPorts(0x301, 0x301, nullptr);
  EXPECT_EQ(m.in(0x301), 0xFF);
  m.out(0x301, 7);
  EXPECT_EQ(device.log, "in 768 fast-in fast-out=5 out 770=6 ");
  EXPECT_EQ(m.in(0x3F0), 0xFF) << "a port no device was ever mapped at";
}

// Each port access and each interrupt call is a window for what fell due
// since the last one: a request, a device that asked to be polled, a tick
// held back while interrupts were off, the watchdog's checkpoint. A
// request that comes while interrupts are off waits for them, however
// many accesses pass.
TEST(Machine, EveryPortAccessAndCallMeetsWhatFellDueBeforeIt) {
  enum class Due { Request, Poll, HeldTick, Checkpoint };
  struct Case {
    const char* what;
    Due due;
    bool byCall;  // an interrupt call instead of a port access
  };
  const Case cases[] = {
      {"a request before a port access", Due::Request, false},
      {"a request before a call", Due::Request, true},
      {"a poll before a port access", Due::Poll, false},
      {"a tick held back while interrupts were off", Due::HeldTick, false},
      {"the checkpoint before a port access", Due::Checkpoint, false},
      {"the checkpoint before a call", Due::Checkpoint, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    std::string log;
    m.registerRoutine(FarPtr{0, 0xF100}, [&](Regs&) {
      log += "tick ";
      m.out(0x20, 0x20);
    });
    m.registerRoutine(FarPtr{0, 0xF200}, [&](Regs&) {
      log += "irq1 ";
      m.out(0x20, 0x20);
    });
    m.registerRoutine(FarPtr{0, 0xF300}, [](Regs&) {});
    m.setVector(8, FarPtr{0, 0xF100});
    m.setVector(9, FarPtr{0, 0xF200});
    m.setVector(0x60, FarPtr{0, 0xF300});
    bool armed = false;  // the device has something once, when armed
    m.addIrqSource([&] {
      if (!armed) return;
      armed = false;
      m.raiseIrq(1);
    });
    switch (c.due) {
      case Due::Request:
        m.cli();
        m.raiseIrq(1);
        for (int i = 0; i < 3; ++i) m.out(0x80, 0);
        EXPECT_EQ(log, "") << "no window while interrupts are off";
        m.sti();
        break;
      case Due::Poll:
        armed = true;
        m.wakeIrqSources();
        break;
      case Due::HeldTick:
        m.cli();
        m.burn(kTimerPeriod + 1);
        m.out(0x80, 0);
        EXPECT_EQ(log, "");
        m.sti();
        break;
      case Due::Checkpoint:
        m.setWatchdog(
            [&](VirtualTime) {
              log += "checkpoint ";
              return ~VirtualTime(0);
            },
            m.now() + 1);
        break;
    }
    if (c.byCall) {
      Regs r;
      m.intr(0x60, r);
    } else {
      (void)m.in(0x80);
    }
    const char* want = c.due == Due::HeldTick ? "tick " : c.due == Due::Checkpoint ? "checkpoint " : "irq1 ";
    EXPECT_EQ(log, want);
    m.out(0x80, 0);
    EXPECT_EQ(log, want) << "each is met once";
  }
}

// Plain RAM is handed out to be used in place only where the bytes are
// plain RAM of one segment outside the vector page.
TEST(Machine, PlainRamIsHandedOutOnlyWhereNoDeviceCanStand) {
  Machine m;
  CountingPage device;
  m.mapMemory(0x21000, 0x1000, &device);
  struct Case {
    const char* what;
    uint16_t segment, offset, size;
    bool plain;
  };
  const Case cases[] = {
      {"plain RAM", 0x2000, 0x0010, 2, true},
      {"across a page of plain RAM", 0x1FFF, 0x0FFF, 2, true},
      {"the vector page", 0x0000, 0x0200, 2, false},
      {"into a device page", 0x2000, 0x0FFF, 2, false},
      {"past the end of its segment", 0x2000, 0xFFFF, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t* at = m.plainRam(c.segment, c.offset, c.size);
    EXPECT_EQ(at != nullptr, c.plain);
    if (!at) continue;
    at[0] = 0x34;
    at[1] = 0x12;
    EXPECT_EQ(m.read16(c.segment, c.offset), 0x1234);
  }
}

// A direct view of bytes is the PC's memory either way: in place where it
// is plain RAM, through the device where one covers it; what it writes is
// read back through the machine and what the machine writes it sees.
TEST(Machine, ADirectViewIsThePcsMemoryInPlaceOrThroughTheMap) {
  Machine m;
  CountingPage device;
  m.mapMemory(0x21000, 0x1000, &device);
  for (uint16_t segment : {uint16_t(0x3000), uint16_t(0x2100)}) {
    SCOPED_TRACE(segment);
    guest::DirectBytes view(guest::SegmentView(m, segment), 0x10, 4);
    EXPECT_EQ(view.plain() != nullptr, segment == 0x3000);
    view.set(2, 0x5A);
    EXPECT_EQ(m.read8(segment, 0x12), 0x5A);
    m.write8(segment, 0x13, 0xA5);
    EXPECT_EQ(view.get(3), 0xA5);
  }
  EXPECT_EQ(device.accesses, 4) << "the covered view goes through the device";
}

}  // namespace
}  // namespace pc
