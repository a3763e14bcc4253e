// Interrupt 14h besides sending: initialise and status report the line
// and modem state without sending, receiving from a printer times out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/bios/bios.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class SerialPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file side by side.
    dir = fs::path(::testing::TempDir()) /
          ("serial_ports_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // COM1 takes one byte, COM2 is listed by the BIOS but has nothing attached.
    printers.attach(PrinterAttachment{PortName::Com1, dir / "com1.txt", 1, false});
    powerOnBiosData(m, 0, 3, 2);
    timer.powerOn(std::nullopt);
    printers.powerOn();
  }
  void TearDown() override { fs::remove_all(dir); }

  Regs serial(uint8_t function, uint16_t port, uint8_t al = 0) {
    Regs r;
    r.setAh(function);
    r.setAl(al);
    r.dx = port;
    m.intr(0x14, r);
    return r;
  }

  fs::path dir;
  Machine m;
  TimerBios timer{m};
  PrinterPorts printers{m};
};

TEST_F(SerialPortsTest, InitialiseAndStatusReportWithoutSending) {
  struct Case {
    const char* what;
    uint8_t function;
    uint16_t port;
    uint8_t ah;  // line status
    uint8_t al;  // modem status
  };
  const Case before[] = {
      {"init COM1", 0x00, 0, 0x60, 0xB0},
      {"status COM1", 0x03, 0, 0x60, 0xB0},
      {"status COM2, nothing attached", 0x03, 1, 0x60, 0x00},
      {"status COM3, not there", 0x03, 2, 0x80, 0x00},
  };
  for (const auto& c : before) {
    Regs r = serial(c.function, c.port);
    EXPECT_EQ(r.ah(), c.ah) << c.what;
    if (c.ah != 0x80) {
      EXPECT_EQ(r.al(), c.al) << c.what;
    }
  }
  EXPECT_EQ(printers.bytesAccepted(PortName::Com1), 0u);

  EXPECT_EQ(serial(0x01, 0, 'x').ah() & 0x80, 0);
  // The device took its one byte: it drops clear to send.
  Regs full = serial(0x03, 0);
  EXPECT_EQ(full.ah(), 0x60);
  EXPECT_EQ(full.al(), 0xA0);
}

TEST_F(SerialPortsTest, ReceivingTimesOutAfterTheBiosWait) {
  VirtualTime t0 = m.now();
  Regs r = serial(0x02, 0);
  EXPECT_EQ(r.ah() & 0x80, 0x80);
  EXPECT_GE(m.now() - t0, kUnitsPerSecond / 4);
  EXPECT_EQ(printers.bytesAccepted(PortName::Com1), 0u);
}

}  // namespace
}  // namespace pc
