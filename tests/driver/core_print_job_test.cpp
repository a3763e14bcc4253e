#include <gtest/gtest.h>

#include <map>

#include "driver/core/job_status.h"
#include "driver/job/print_job.h"
#include "driver/screen/forced_mode.h"
#include "platform/guest/bios_data.h"
#include "tests/driver/core_fixture.h"

namespace dumpo {
namespace {

using testing::DriverFixture;

// Interrupt 10h functions 0Fh, 03h, 02h and the two CRT controllers'
// start address registers.
struct FakeVideo : pc::PortDevice {
  uint8_t mode = 3, columns = 80, page = 0;
  uint8_t cursorColumn = 0, cursorRow = 0;
  std::vector<pc::Regs> cursorSets;
  std::map<uint16_t, uint8_t> index;  // per index port
  std::map<std::pair<uint16_t, uint8_t>, uint8_t> registers;

  void install(pc::Machine& m) {
    testing::fakeInterrupt(m, 0x10, [this](pc::Regs& r) {
      if (r.ah() == 0x0F) {
        r.setAl(mode);
        r.setAh(columns);
        r.setBh(page);
      } else if (r.ah() == 0x03) {
        r.setDl(cursorColumn);
        r.setDh(cursorRow);
      } else if (r.ah() == 0x02) {
        cursorSets.push_back(r);
      }
    });
    m.mapPorts(0x3B4, 0x3B5, this);
    m.mapPorts(0x3D4, 0x3D5, this);
  }
  void setStart(uint16_t port, uint16_t start) {
    registers[{port, 0x0C}] = uint8_t(start >> 8);
    registers[{port, 0x0D}] = uint8_t(start);
  }
  uint8_t in(uint16_t port) override { return registers[{uint16_t(port & ~1), index[port & ~1]}]; }
  void out(uint16_t port, uint8_t v) override {
    if (port & 1) {
      registers[{uint16_t(port & ~1), index[port & ~1]}] = v;
    } else {
      index[port] = v;
    }
  }
};

struct JobFixture : DriverFixture {
  FakeVideo video;
  explicit JobFixture(const BuildProfile& p = kProfile24H) : DriverFixture(p) {
    video.install(m);
    ctx.set(dv::savedKeyboard, 0);
    // Some recognisable BIOS video data.
    for (uint16_t i = 0; i < 30; ++i) pc::bda::biosData(m).setByteAt(pc::bda::kVideoData, i, uint8_t(0xA0 + i));
    for (uint16_t i = 0; i < 5; ++i) pc::bda::biosData(m).setByteAt(pc::bda::kEgaData, i, uint8_t(0xC0 + i));
    pc::bda::biosData(m).set(pc::bda::kEgaInfo, 0xC0);  // bit 3 clear: an EGA would be active
    pc::bda::biosData(m).set(pc::bda::kEquipment, 0x4321);
  }
  std::vector<uint8_t> biosVideoData() {
    std::vector<uint8_t> v;
    for (uint16_t i = 0; i < 30; ++i) v.push_back(pc::bda::biosData(m).byteAt(pc::bda::kVideoData, i));
    for (uint16_t i = 0; i < 5; ++i) v.push_back(pc::bda::biosData(m).byteAt(pc::bda::kEgaData, i));
    v.push_back(m.read8(pc::bda::kSegment, pc::bda::kEquipment.offset));
    v.push_back(m.read8(pc::bda::kSegment, uint16_t(pc::bda::kEquipment.offset + 1)));
    return v;
  }
};

TEST(CoreCapture, ValidationByReportedMode) {
  struct Case {
    uint8_t reported;
    uint8_t egaPresent;
    uint8_t egaInfo;
    uint8_t herculesPlus;
    JobStatus status;
    uint8_t mode;
  };
  const Case cases[] = {
      {0x00, 0, 0x00, 0, JobStatus::Running, 0x00},
      {0x03, 0, 0x00, 0, JobStatus::Running, 0x03},
      {0x83, 0, 0x00, 0, JobStatus::Running, 0x03},
      {0x06, 0, 0x00, 0, JobStatus::Running, 0x06},
      {0x07, 0, 0x00, 0, JobStatus::Running, 0x07},
      {0x08, 0, 0x00, 0, JobStatus::ModeUnprintable, 0},
      {0x08, 0, 0x00, 1, JobStatus::Running, 0x12},
      {0x09, 1, 0x00, 0, JobStatus::ModeUnprintable, 0},
      {0x0C, 1, 0x00, 0, JobStatus::ModeUnprintable, 0},
      {0x0D, 1, 0x00, 0, JobStatus::Running, 0x0D},
      {0x10, 1, 0x00, 0, JobStatus::Running, 0x10},
      {0x0D, 1, 0x08, 0, JobStatus::ModeUnprintable, 0},
      {0x10, 0, 0x00, 0, JobStatus::ModeUnprintable, 0},
      {0x11, 1, 0x00, 0, JobStatus::ModeUnprintable, 0},
      {0x13, 1, 0x00, 0, JobStatus::ModeUnprintable, 0},
  };
  for (const Case& c : cases) {
    JobFixture f;
    f.video.mode = c.reported;
    f.video.page = 2;
    f.video.columns = 40;
    f.video.cursorColumn = 7;
    f.video.cursorRow = 9;
    pc::bda::biosData(f.m).set(pc::bda::kEgaInfo, c.egaInfo);
    f.ctx.set(dv::egaPresent, c.egaPresent);
    f.ctx.set(dv::herculesPlusPresent, c.herculesPlus);
    f.ctx.set(dv::herculesPresent, c.herculesPlus);
    f.ctx.set(dv::mode, 0);
    captureVideoState(f.ctx);
    SCOPED_TRACE(::testing::Message() << "reported mode " << int(c.reported));
    EXPECT_EQ(jobStatus(f.ctx), c.status);
    EXPECT_EQ(f.ctx.get(dv::mode), c.mode);
    if (c.status == JobStatus::Running) {
      EXPECT_EQ(f.ctx.get(dv::page), 2);
      EXPECT_EQ(f.ctx.get(dv::columns), 40);
      EXPECT_EQ(f.ctx.get(dv::cursorColumn), 7);
      EXPECT_EQ(f.ctx.get(dv::cursorRow), 9);
      EXPECT_EQ(f.ctx.get(dv::egaActive), c.egaPresent && !(c.egaInfo & 8) ? 1 : 0);
    }
  }
}

TEST(CoreCapture, SavesTheBiosVideoData) {
  JobFixture f;
  std::vector<uint8_t> before = f.biosVideoData();
  captureVideoState(f.ctx);
  for (uint16_t i = 0; i < 30; ++i) EXPECT_EQ(f.ctx.data.byteAt(dv::savedVideoArea, i), before[i]);
  for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(f.ctx.data.byteAt(dv::savedEgaArea, i), before[30 + i]);
  EXPECT_EQ(f.ctx.get(dv::savedEquipment), 0x4321);
}

TEST(CoreForceMode, WritesTheRecordOfTheMode) {
  struct Case {
    uint8_t m;
    uint8_t modeByte;
    uint16_t columns, pageBytes, port;
    uint8_t modeSelect, palette;
    uint16_t charHeight;
    uint16_t equipmentBits;
  };
  const Case cases[] = {
      {0x00, 0x00, 40, 0x0800, 0x3D4, 0x2C, 0x30, 8, 0x20},  {0x01, 0x01, 40, 0x0800, 0x3D4, 0x28, 0x30, 8, 0x20},
      {0x02, 0x02, 80, 0x1000, 0x3D4, 0x2D, 0x30, 8, 0x20},  {0x03, 0x03, 80, 0x1000, 0x3D4, 0x29, 0x30, 8, 0x20},
      {0x04, 0x04, 40, 0x4000, 0x3D4, 0x2A, 0x30, 8, 0x20},  {0x05, 0x05, 40, 0x4000, 0x3D4, 0x2E, 0x30, 8, 0x20},
      {0x06, 0x06, 80, 0x4000, 0x3D4, 0x1E, 0x3F, 8, 0x20},  {0x07, 0x07, 80, 0x1000, 0x3B4, 0x29, 0x30, 14, 0x30},
      {0x0D, 0x0D, 40, 0x2000, 0x3D4, 0x29, 0x30, 8, 0x20},  {0x0E, 0x0E, 80, 0x4000, 0x3D4, 0x29, 0x30, 8, 0x20},
      {0x0F, 0x0F, 80, 0x8000, 0x3B4, 0x29, 0x30, 14, 0x30}, {0x10, 0x10, 80, 0x8000, 0x3D4, 0x29, 0x30, 14, 0x20},
      {0x11, 0x07, 80, 0x8000, 0x3B4, 0x29, 0x30, 14, 0x30}, {0x12, 0x07, 80, 0x8000, 0x3B4, 0x29, 0x30, 14, 0x30},
  };
  for (const Case& c : cases) {
    JobFixture f;
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.m));
    forceMode(f.ctx, c.m);
    EXPECT_EQ(f.ctx.get(dv::mode), c.m);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kVideoMode), c.modeByte);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kColumns), c.columns);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPageSize), c.pageBytes);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kCrtcPort), c.port);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kModeSelect), c.modeSelect);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPaletteByte), c.palette);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kRowsMinusOne), 24);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kCharHeight), c.charHeight);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kEquipment), (0x4321 & ~0x30) | c.equipmentBits);
    EXPECT_EQ(f.ctx.get(dv::herculesGraphics), c.m > 0x10 ? 1 : 0);
  }
}

TEST(CoreForceMode, PageFromTheCrtControllerStartAddress) {
  struct Case {
    uint8_t m;
    uint16_t port, start;
    uint8_t page;
    uint16_t offset;
  };
  const Case cases[] = {
      {0x03, 0x3D4, 0x0800, 1, 0x1000}, {0x03, 0x3D4, 0x0801, 0, 0},      {0x03, 0x3D4, 0x3800, 7, 0x7000},
      {0x03, 0x3D4, 0x4000, 0, 0},      {0x00, 0x3D4, 0x0C00, 3, 0x1800}, {0x0D, 0x3D4, 0x2000, 1, 0x2000},
      {0x07, 0x3B4, 0x0000, 0, 0},      {0x11, 0x3B4, 0x8000, 0, 0},      {0x12, 0x3B4, 0x0000, 1, 0},
  };
  for (const Case& c : cases) {
    JobFixture f;
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.m) << " start " << c.start);
    f.video.setStart(c.port, c.start);
    forceMode(f.ctx, c.m);
    EXPECT_EQ(f.ctx.get(dv::page), c.page);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kActivePage), c.page);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kPageStart), c.offset);
    if (c.m > 0x10) {
      EXPECT_EQ(f.ctx.get(dv::herculesPage), c.m - 0x11);
    }
  }
}

TEST(CoreForceMode, EgaActiveAndCharacterHeightByDisplay) {
  struct Case {
    uint8_t m;
    uint8_t egaMono, egaColour, ega64;
    uint8_t active;
    uint16_t charHeight;
  };
  const Case cases[] = {
      {0x03, 0, 1, 1, 1, 14}, {0x03, 0, 1, 0, 1, 8}, {0x04, 0, 1, 1, 1, 8}, {0x07, 0, 1, 0, 0, 14},
      {0x0F, 1, 0, 0, 1, 14}, {0x10, 1, 0, 0, 0, 14}, {0x02, 1, 0, 0, 0, 8},
  };
  for (const Case& c : cases) {
    JobFixture f;
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.m));
    pc::bda::biosData(f.m).set(pc::bda::kEgaInfo, c.active ? 0xF8 : 0x60);
    f.ctx.set(dv::egaMono, c.egaMono);
    f.ctx.set(dv::egaColour, c.egaColour);
    f.ctx.set(dv::ega64Colours, c.ega64);
    forceMode(f.ctx, c.m);
    EXPECT_EQ(f.ctx.get(dv::egaActive), c.active);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kEgaInfo), c.active ? 0xF0 : 0x68);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kCharHeight), c.charHeight);
  }
}

TEST(CoreForceMode, ModesOutsideTheTableChangeNothing) {
  for (uint8_t m : std::initializer_list<uint8_t>{8, 9, 0x0C, 0x13, 0xFF}) {
    JobFixture f;
    f.ctx.set(dv::mode, 3);
    std::vector<uint8_t> before = f.biosVideoData();
    forceMode(f.ctx, m);
    EXPECT_EQ(f.biosVideoData(), before) << int(m);
    EXPECT_EQ(f.ctx.get(dv::mode), 3);
  }
}

TEST(CoreRestore, PutsBackEverythingAForcedModeChanged) {
  JobFixture f;
  f.video.mode = 7;
  f.video.page = 0;
  f.video.cursorColumn = 12;
  f.video.cursorRow = 4;
  std::vector<uint8_t> before = f.biosVideoData();
  captureVideoState(f.ctx);
  forceMode(f.ctx, 0x12);
  EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kActivePage), 1);
  EXPECT_NE(f.biosVideoData(), before);
  restoreVideoState(f.ctx);
  EXPECT_EQ(f.biosVideoData(), before);
  ASSERT_EQ(f.video.cursorSets.size(), 1u);
  EXPECT_EQ(f.video.cursorSets[0].dh(), 4);
  EXPECT_EQ(f.video.cursorSets[0].dl(), 12);
  EXPECT_EQ(f.video.cursorSets[0].bh(), 1) << "the page in force";
}

TEST(CoreJob, UnprintableModeGivesTheLowToneNoMenuAndFailure) {
  using Tone = testing::FakeSpeaker::Tone;
  for (const BuildProfile* p : {&kProfile24H, &kProfile9}) {
    JobFixture f(*p);
    f.video.mode = 0x13;
    setJobStatus(f.ctx, JobStatus::CancelledInMenu);
    std::vector<uint8_t> before = f.biosVideoData();
    EXPECT_EQ(runPrintJob(f.ctx), 0xFF);
    EXPECT_EQ(jobStatus(f.ctx), JobStatus::Failed);
    EXPECT_EQ(f.speaker.tones, (std::vector<Tone>{{3005, 2}, {500, 4}, {3005, 2}, {3005, 2}, {3005, 2}}));
    EXPECT_TRUE(f.video.cursorSets.empty()) << "cursor left untouched";
    EXPECT_EQ(f.biosVideoData(), before);
    EXPECT_TRUE(f.printer.bytes.empty());
  }
}

}  // namespace
}  // namespace dumpo

namespace dumpo {
namespace {

TEST(CoreJob, GraphicPrintOfATextScreenIsNotPossibleAndSendsNothing) {
  using Tone = testing::FakeSpeaker::Tone;
  for (const BuildProfile* p : {&kProfile24H, &kProfile24L, &kProfile9}) {
    JobFixture f(*p);
    f.video.mode = 3;
    f.video.cursorColumn = 5;
    f.video.cursorRow = 7;
    f.ctx.set(dv::port, 1);
    f.ctx.set(dv::printMode, 0);
    f.ctx.set(dv::sizeChoice, 2);
    f.keyboard.keys = {{0x0D, 0x1C}};  // Enter closes the menu
    EXPECT_EQ(runPrintJob(f.ctx), 0xFF) << p->name;
    EXPECT_EQ(f.ctx.get(dv::sizeChoice), 0) << "reset at every job";
    EXPECT_TRUE(f.printer.bytes.empty());
    EXPECT_EQ(f.speaker.tones, (std::vector<Tone>{{3005, 2}, {500, 4}, {3005, 2}, {3005, 2}, {3005, 2}}));
    ASSERT_FALSE(f.video.cursorSets.empty());
    EXPECT_EQ(f.video.cursorSets.back().dl(), 5) << "the cursor is put back last";
    EXPECT_EQ(f.video.cursorSets.back().dh(), 7);
  }
}

}  // namespace
}  // namespace dumpo
