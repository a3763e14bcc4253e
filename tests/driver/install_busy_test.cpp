// PrtSc and the hot key reach the driver's handlers as soon as the start-up
// has hooked them, but no job may start before the start-up has finished.
#include <gtest/gtest.h>

#include "platform/guest/bios_data.h"
#include "tests/driver/install_fixture.h"

namespace dumpo {
namespace {

using testing::InstallFixture;

constexpr uint16_t kPsp = 0x2000;
constexpr uint8_t kUntouchedStatus = 0x42;

// Counts the jobs (each asks the video BIOS for the mode first, and is
// told an unprintable one, so it ends without a menu) and raises
// interrupts 5 and 9 with both Shift keys down right after the start-up
// set a vector.
struct EarlyKeys : InstallFixture {
  int jobs = 0;
  int requestsDuringStartUp = 0;

  EarlyKeys() {
    testing::fakeInterrupt(m, 0x10, [this](pc::Regs& r) {
      if (r.ah() != 0x0F) return;
      ++jobs;
      r.setAl(0x13);
    });
    testing::fakeInterrupt(m, 0x21, [this](pc::Regs& r) {
      bool setsVector = r.ah() == 0x25;
      dos.serve(m, r);
      if (setsVector) pressEverything();
    });
    pc::bda::biosData(m).set(pc::bda::kShiftState, 0x03);
    pc::bda::biosData(m).set(pc::bda::kPrintScreenStatus, kUntouchedStatus);
  }
  void pressEverything() {
    ++requestsDuringStartUp;
    pc::Regs r;
    m.intr(5, r);
    m.intr(9, r);
  }
};

TEST(InstallBusy, NoJobStartsBeforeTheStartUpHasFinished) {
  for (const BuildProfile* p : {&kProfile24H, &kProfile24L, &kProfile9}) {
    EarlyKeys f;
    testing::ProgramEnded end = f.run(*p, kPsp, "CGA LPT1 GRAFTABL");
    ASSERT_TRUE(end.resident) << p->name;
    EXPECT_GE(f.requestsDuringStartUp, 3) << p->name << ": vectors 5, 9 and 1Fh set";
    EXPECT_EQ(f.jobs, 0) << p->name;
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPrintScreenStatus), kUntouchedStatus) << p->name;

    // Once resident, the same requests start jobs.
    f.pressEverything();
    EXPECT_EQ(f.jobs, 2) << p->name;
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPrintScreenStatus), 0xFF) << p->name;
  }
}

}  // namespace
}  // namespace dumpo
