#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bios/bios.h"
#include "platform/guest/bios_data.h"

namespace pc {
namespace {

TEST(BiosData, PowerOnFillsTheDataArea) {
  Machine m;
  powerOnBiosData(m, 0x0030, 3, 2);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kEquipment), 0xC000 | 0x0400 | 0x0030);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kMemorySizeKb), 640);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kSerialPortTable, 0)), 0x3F8);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kSerialPortTable, 1)), 0x2F8);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kSerialPortTable, 2)), 0);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kParallelPortTable, 0)), 0x378);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kParallelPortTable, 2)), 0x3BC);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kPrintScreenStatus), 0);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kKeyboardFlags3) & 0x10, 0x10);
}

TEST(BiosData, FewerPortsLeaveTheirTableEntriesEmpty) {
  Machine m;
  powerOnBiosData(m, 0x0020, 1, 0);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kEquipment), 0x4000 | 0x0020);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kParallelPortTable, 0)), 0x378);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kParallelPortTable, 1)), 0);
  EXPECT_EQ(pc::bda::biosData(m).get(pc::guest::wordOf(pc::bda::kSerialPortTable, 0)), 0);
}

TEST(BiosData, EveryCodeVectorLeadsToARoutineAndDataVectorsAreEmpty) {
  Machine m;
  powerOnBiosData(m, 0, 3, 2);
  for (unsigned n = 0; n < 256; ++n) {
    bool data = n == 0x1D || n == 0x1E || n == 0x1F || n == 0x41 || n == 0x43 || n == 0x46;
    FarPtr v = m.vector(uint8_t(n));
    if (data) {
      EXPECT_TRUE(v.isNull()) << std::hex << n;
    } else {
      EXPECT_TRUE(m.hasRoutine(v)) << std::hex << n;
    }
  }
}

TEST(BiosData, AnUnclaimedHardwareInterruptDoesNotBlockTheLowerLines) {
  Machine m;
  powerOnBiosData(m, 0, 3, 2);
  int keyboard = 0;
  m.registerRoutine(FarPtr{0, 0x6000}, [&](Regs&) {
    ++keyboard;
    m.out(0x20, 0x20);
  });
  m.setVector(0x09, FarPtr{0, 0x6000});
  m.raiseIrq(0);  // the timer line, with no timer BIOS in place
  m.raiseIrq(1);
  m.interruptWindow();
  EXPECT_EQ(keyboard, 1);
}

// The BIOS's own print screen, over a 4 x 2 text screen.
class BiosPrintScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::path(::testing::TempDir()) /
           ("bios_prtsc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove(file);
    powerOnBiosData(m, 0, 3, 2);
    pc::bda::biosData(m).set(pc::bda::kRowsMinusOne, 1);  // two rows
    m.setVector(0x10, m.registerRomRoutine([this](Regs& r) { video(r); }));
  }
  void TearDown() override { std::filesystem::remove(file); }

  void video(Regs& r) {
    switch (r.ah()) {
      case 0x0F:
        r.setAh(4);
        r.setBh(0);
        break;
      case 0x02:
        cursor = r.dx;
        break;
      case 0x03:
        r.dx = cursor;
        break;
      case 0x08:
        r.setAl(uint8_t(cells[cursor >> 8][cursor & 0xFF]));
        break;
      default:
        break;
    }
  }
  void attach(std::optional<uint64_t> after, bool offline) {
    printers.attach(PrinterAttachment{PortName::Lpt1, file, after, offline});
    timer.powerOn(std::nullopt);
    printers.powerOn();
  }
  std::string printed() {
    printers.bytesAccepted(PortName::Lpt1);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void int5() {
    Regs r;
    m.intr(0x05, r);
  }

  std::filesystem::path file;
  Machine m;
  TimerBios timer{m};
  PrinterPorts printers{m};
  const char* cells[2] = {"AB\0D", "wxyz"};
  uint16_t cursor = 0x0102;
};

TEST_F(BiosPrintScreenTest, TheScreenGoesToLpt1RowByRow) {
  attach({}, false);
  int5();
  EXPECT_EQ(printed(), "\r\nAB D\r\nwxyz\r\n");
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kPrintScreenStatus), 0);
  EXPECT_EQ(cursor, 0x0102) << "the cursor is put back";
}

TEST_F(BiosPrintScreenTest, APrinterTimeOutEndsThePrintWithStatusFF) {
  attach(5, false);
  int5();
  EXPECT_EQ(printed(), "\r\nAB ");
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kPrintScreenStatus), 0xFF);
}

TEST_F(BiosPrintScreenTest, AnOfflinePrinterFailsAtTheFirstByte) {
  attach({}, true);
  int5();
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kPrintScreenStatus), 0xFF);
}

TEST_F(BiosPrintScreenTest, ARequestWhileItPrintsIsIgnored) {
  attach({}, false);
  pc::bda::biosData(m).set(pc::bda::kPrintScreenStatus, 1);
  int5();
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(pc::bda::biosData(m).get(pc::bda::kPrintScreenStatus), 1);
}

}  // namespace
}  // namespace pc
