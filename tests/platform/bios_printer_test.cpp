#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bios/bios.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrinterPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("bios_printer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void powerOn() {
    powerOnBiosData(m, 0, 3, 2);
    timer.powerOn(std::nullopt);
    printers.powerOn();
  }
  PrinterAttachment device(PortName port, const char* file, std::optional<uint64_t> after = {}, bool offline = false) {
    return PrinterAttachment{port, dir / file, after, offline};
  }
  uint8_t print(uint16_t printer, uint8_t byte) {
    Regs r;
    r.setAh(0x00);
    r.setAl(byte);
    r.dx = printer;
    m.intr(0x17, r);
    return r.ah();
  }
  uint8_t send(uint16_t port, uint8_t byte) {
    Regs r;
    r.setAh(0x01);
    r.setAl(byte);
    r.dx = port;
    m.intr(0x14, r);
    return r.ah();
  }

  fs::path dir;
  Machine m;
  TimerBios timer{m};
  PrinterPorts printers{m};
};

TEST_F(PrinterPortsTest, APrinterTimesOutFromTheByteAfterTheNth) {
  printers.attach(device(PortName::Lpt1, "lpt1.prn", 3));
  std::vector<uint64_t> totals;
  printers.setByteHook([&](uint64_t total) {
    totals.push_back(total);
    return total + 1;
  });
  powerOn();
  std::vector<uint8_t> status;
  for (uint8_t b : std::initializer_list<uint8_t>{'a', 'b', 'c', 'd', 'e'}) status.push_back(print(0, b));
  EXPECT_EQ(status, (std::vector<uint8_t>{0x90, 0x90, 0x90, 0x11, 0x11}));
  EXPECT_EQ(printers.bytesAccepted(PortName::Lpt1), 3u);
  EXPECT_EQ(contents(dir / "lpt1.prn"), "abc") << "flushed before the report";
  EXPECT_EQ(totals, (std::vector<uint64_t>{1, 2, 3}));
}

// The hook sees the counts it asks for, over all ports together, and a
// count asked for later (already passed or not) from the next byte on.
TEST_F(PrinterPortsTest, TheByteHookIsCalledAtTheCountsItAsksFor) {
  printers.attach(device(PortName::Lpt1, "lpt1.prn"));
  printers.attach(device(PortName::Com1, "com1.txt"));
  std::vector<uint64_t> totals;
  printers.setByteHook([&](uint64_t total) {
    totals.push_back(total);
    return total < 4 ? uint64_t(4) : UINT64_MAX;
  });
  powerOn();
  for (int i = 0; i < 3; ++i) print(0, 'p');
  for (int i = 0; i < 3; ++i) send(0, 's');
  EXPECT_EQ(totals, (std::vector<uint64_t>{1, 4}));
  printers.callByteHookAt(2);
  print(0, 'p');
  printers.callByteHookAt(9);
  for (int i = 0; i < 3; ++i) print(0, 'p');
  EXPECT_EQ(totals, (std::vector<uint64_t>{1, 4, 7, 9}));
  EXPECT_EQ(printers.totalBytesAccepted(), 10u);
}

TEST_F(PrinterPortsTest, PortsWithoutAWorkingDeviceTimeOut) {
  printers.attach(device(PortName::Lpt2, "off.prn", {}, true));
  printers.attach(device(PortName::Com1, "com1.txt", 1));
  powerOn();
  struct Case {
    const char* what;
    bool serial;
    uint16_t number;
    uint8_t timeoutBit;
  };
  const Case cases[] = {{"LPT1 unattached", false, 0, 0x01},
                        {"LPT2 offline", false, 1, 0x01},
                        {"no LPT4", false, 3, 0x01},
                        {"COM2 unattached", true, 1, 0x80},
                        {"no COM3", true, 2, 0x80}};
  for (const auto& c : cases) {
    uint8_t ah = c.serial ? send(c.number, 'x') : print(c.number, 'x');
    EXPECT_EQ(ah & c.timeoutBit, c.timeoutBit) << c.what;
  }
  EXPECT_EQ(send(0, '1') & 0x80, 0);
  EXPECT_EQ(send(0, '2') & 0x80, 0x80) << "COM1 after its one byte";
  EXPECT_EQ(printers.totalBytesAccepted(), 1u);
  EXPECT_EQ(contents(dir / "off.prn"), "");
  EXPECT_EQ(contents(dir / "com1.txt"), "1");
}

TEST_F(PrinterPortsTest, ATimeOutCostsTheBiosWaitAndAByteFarLess) {
  printers.attach(device(PortName::Lpt1, "lpt1.prn", 1));
  powerOn();
  VirtualTime t0 = m.now();
  print(0, 'a');
  VirtualTime accepted = m.now() - t0;
  t0 = m.now();
  print(0, 'b');
  VirtualTime refused = m.now() - t0;
  EXPECT_LT(accepted, kTimerPeriod / 10);
  EXPECT_GE(refused, kUnitsPerSecond / 4);
  EXPECT_GE(timer.tickCount(), 4u) << "the timer keeps running during the wait";
}

TEST_F(PrinterPortsTest, TheFileIsEmptiedAtPowerOnUnlessAppendedTo) {
  struct Case {
    bool append;
    const char* expected;
  } cases[] = {{false, "xyz"}, {true, "old:xyz"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.append ? "append" : "emptied");
    PrinterPorts ports(m);  // a fresh device set on the same PC, hooked anew
    std::ofstream(dir / "lpt1.prn", std::ios::binary) << "old:";
    fs::create_directories(dir / "sub");
    PrinterAttachment first = device(PortName::Lpt1, "lpt1.prn");
    first.append = k.append;
    ports.attach(first);
    ports.attach(PrinterAttachment{PortName::Lpt3, dir / "sub" / ".." / "lpt1.prn", {}, false});
    powerOnBiosData(m, 0, 3, 2);
    ports.powerOn();
    print(0, 'x');
    print(2, 'y');
    print(0, 'z');
    EXPECT_EQ(ports.bytesAccepted(PortName::Lpt3), 1u);
    EXPECT_EQ(contents(dir / "lpt1.prn"), k.expected) << "two ports on one file keep their order";
  }
}

TEST_F(PrinterPortsTest, TheStatusFunctionsReportWithoutPrinting) {
  printers.attach(device(PortName::Lpt1, "lpt1.prn"));
  powerOn();
  for (uint8_t function : std::initializer_list<uint8_t>{0x01, 0x02}) {
    Regs r;
    r.setAh(function);
    m.intr(0x17, r);
    EXPECT_EQ(r.ah(), 0x90);
  }
  EXPECT_EQ(printers.bytesAccepted(PortName::Lpt1), 0u);
}

TEST_F(PrinterPortsTest, HostFileErrorsAreReported) {
  printers.attach(PrinterAttachment{PortName::Lpt1, dir / "missing" / "lpt1.prn", {}, false});
  EXPECT_THROW(powerOn(), std::runtime_error);
}

TEST_F(PrinterPortsTest, AWriteErrorOfTheHostIsReportedNotLost) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  printers.attach(PrinterAttachment{PortName::Lpt1, "/dev/full", {}, false});
  powerOn();
  print(0, 'a');
  EXPECT_THROW(printers.bytesAccepted(PortName::Lpt1), std::runtime_error);
}

// A run of print calls made through intrEach leaves the PC exactly as the
// same calls one by one do: the bytes, the counts, the time, the ticks,
// the watchdog's checkpoints and the byte hook at its counts, and where a
// full or offline printer stops it. A routine a program put in front of
// the BIOS still sees every byte.
class PrintRunTest : public PrinterPortsTest {
 protected:
  struct Case {
    const char* what;
    std::optional<uint64_t> timeoutAfter;
    bool offline;
    std::vector<uint64_t> hookAt;  // counts the byte hook asks for, in turn
    bool interruptsOff;            // the caller runs with interrupts disabled
    bool programHooks17h;
  };
  struct Outcome {
    std::string file;
    uint64_t accepted = 0;
    VirtualTime now = 0;
    uint32_t ticks = 0;
    std::vector<std::pair<uint64_t, VirtualTime>> hooks;  // count, time
    std::vector<VirtualTime> checkpoints;
    size_t calls = 0;
    uint16_t ax = 0;
    uint64_t seenByProgram = 0;
    bool operator==(const Outcome&) const = default;
  };

  static std::vector<uint8_t> bytes() {
    std::vector<uint8_t> b(6000);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + i / 256);
    return b;
  }

  Outcome printAll(const Case& c, bool asRun) {
    const fs::path file = dir / (asRun ? "run.prn" : "calls.prn");
    Machine pc;
    TimerBios clock{pc};
    PrinterPorts ports{pc};
    Outcome out;
    ports.attach(PrinterAttachment{PortName::Lpt1, file, c.timeoutAfter, c.offline});
    size_t nextHook = 0;
    ports.setByteHook([&](uint64_t total) {
      out.hooks.emplace_back(total, pc.now());
      return nextHook < c.hookAt.size() ? c.hookAt[nextHook++] : UINT64_MAX;
    });
    pc.setWatchdog(
        [&](VirtualTime now) {
          out.checkpoints.push_back(now);
          return now + kTimerPeriod / 3;
        },
        kTimerPeriod / 5);
    powerOnBiosData(pc, 0, 3, 2);
    clock.powerOn(std::nullopt);
    ports.powerOn();
    if (c.programHooks17h) {
      FarPtr bios = pc.vector(0x17);
      pc.registerRoutine(FarPtr{0x0100, 0x2000}, [&pc, &out, bios](Regs& r) {
        ++out.seenByProgram;
        pc.callInterruptRoutine(bios, r);
      });
      pc.setVector(0x17, FarPtr{0x0100, 0x2000});
    }
    if (c.interruptsOff) pc.cli();
    const std::vector<uint8_t> data = bytes();
    Regs r;
    r.dx = 0;
    if (asRun) {
      out.calls = pc.intrEach(0x17, r, data.data(), data.size(), 0x01);
    } else {
      for (uint8_t b : data) {
        r = Regs{};
        r.setAl(b);
        pc.intr(0x17, r);
        ++out.calls;
        if (r.ah() & 0x01) break;
      }
    }
    out.ax = r.ax;
    out.accepted = ports.bytesAccepted(PortName::Lpt1);
    out.now = pc.now();
    out.ticks = clock.tickCount();
    out.file = contents(file);
    return out;
  }
};

TEST_F(PrintRunTest, ARunOfCallsLeavesThePcAsTheCallsOneByOne) {
  const Case cases[] = {
      {"a ready printer", {}, false, {}, false, false},
      {"the byte hook at its counts", {}, false, {2, 700, 701, 4096, 5999}, false, false},
      {"full after 3000 bytes", 3000, false, {10}, false, false},
      {"full after its first byte", 1, false, {}, false, false},
      {"offline", {}, true, {}, false, false},
      {"interrupts disabled by the caller", {}, false, {50}, true, false},
      {"a program's routine in front of the BIOS", 4000, false, {100}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome calls = printAll(c, false);
    Outcome run = printAll(c, true);
    EXPECT_EQ(run.file, calls.file);
    EXPECT_EQ(run.accepted, calls.accepted);
    EXPECT_EQ(run.now, calls.now);
    EXPECT_EQ(run.ticks, calls.ticks);
    EXPECT_EQ(run.hooks, calls.hooks);
    EXPECT_EQ(run.checkpoints, calls.checkpoints);
    EXPECT_EQ(run.calls, calls.calls);
    EXPECT_EQ(run.ax, calls.ax);
    EXPECT_EQ(run.seenByProgram, calls.seenByProgram);
    EXPECT_GT(calls.ticks, 0u) << "the case reaches timer ticks on its way";
  }
}

}  // namespace
}  // namespace pc
