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

}  // namespace
}  // namespace pc
