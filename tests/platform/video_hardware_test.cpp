// The adapters as programs see them through ports and memory.
#include <string>
#include <vector>

#include "tests/platform/video_fixture.h"

namespace pc {
namespace {

using test::VideoPc;

// The presence test programs make: write the cursor-address low register
// and read it back.
bool crtcAnswers(Machine& m, uint16_t indexPort) {
  m.out(indexPort, 0x0F);
  m.out(uint16_t(indexPort + 1), 0x5A);
  m.out(indexPort, 0x0F);
  return m.in(uint16_t(indexPort + 1)) == 0x5A;
}

struct CrtcCase {
  std::string name;
  std::vector<AdapterKind> adapters;
  bool mono;   // 3B4h answers
  bool colour;  // 3D4h answers
};

TEST(VideoCrtc, AnswersWhereAnAdapterIsAndReadsFFhWhereNoneIs) {
  const CrtcCase cases[] = {
      {"mda", {AdapterKind::Mda}, true, false},
      {"hgc", {AdapterKind::Hgc}, true, false},
      {"cga", {AdapterKind::Cga}, false, true},
      {"ega-color", {AdapterKind::EgaColour}, false, true},
      {"ega-mono", {AdapterKind::EgaMono}, true, false},
      {"mda+cga", {AdapterKind::Mda, AdapterKind::Cga}, true, true},
      {"hgc+ega-64", {AdapterKind::HgcPlus, AdapterKind::Ega64}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc(c.adapters);
    EXPECT_EQ(crtcAnswers(pc.m, 0x3B4), c.mono);
    EXPECT_EQ(crtcAnswers(pc.m, 0x3D4), c.colour);
    if (!c.mono) {
      EXPECT_EQ(pc.m.in(0x3B5), 0xFF);
    }
    if (!c.colour) {
      EXPECT_EQ(pc.m.in(0x3D5), 0xFF);
    }
  }
}

TEST(VideoCrtc, StartAndCursorRegistersReadBackWhatWasWritten) {
  VideoPc pc({AdapterKind::Cga});
  for (uint8_t reg : std::initializer_list<uint8_t>{0x0C, 0x0D, 0x0E, 0x0F}) {
    pc.m.out(0x3D4, reg);
    pc.m.out(0x3D5, uint8_t(0x10 + reg));
  }
  for (uint8_t reg : std::initializer_list<uint8_t>{0x0C, 0x0D, 0x0E, 0x0F}) {
    pc.m.out(0x3D4, reg);
    EXPECT_EQ(pc.m.in(0x3D5), 0x10 + reg) << int(reg);
  }
}

// Polls 3BAh until bit 7 leaves `state` and returns how many polls that took.
int pollWhile(Machine& m, bool state, int limit = 100000) {
  int polls = 0;
  while (((m.in(0x3BA) & 0x80) != 0) == state && polls < limit) ++polls;
  return polls;
}

// The length of each phase of bit 7, in polls, measured from a phase start.
// Interrupts are off, as in a real measurement.
std::pair<int, int> statusPhases(Machine& m) {
  m.cli();
  pollWhile(m, true);
  pollWhile(m, false);  // now at the start of a set phase
  int set = pollWhile(m, true);
  int clear = pollWhile(m, false);
  return {set, clear};
}

TEST(VideoHerculesStatus, DisplayPhaseIs21TimesTheRetraceInTextAndOne51stShorterInGraphics) {
  VideoPc pc({AdapterKind::Hgc});
  auto [textSet, textClear] = statusPhases(pc.m);
  EXPECT_NEAR(textClear, 1000, 2);
  EXPECT_NEAR(textSet, 21000, 2);
  EXPECT_GE(textSet / textClear, 20);
  EXPECT_LE(textSet / textClear, 24);

  pc.video->setHercules(true, 0);
  auto [graphicsSet, graphicsClear] = statusPhases(pc.m);
  EXPECT_NEAR(graphicsClear, 1000, 2);
  EXPECT_NEAR(graphicsSet, textSet - textSet / 51, 3);
  EXPECT_LT(graphicsSet, 32768);
}

TEST(VideoHerculesStatus, MdaAndEgaNeverChangeBit7) {
  for (AdapterKind kind : {AdapterKind::Mda, AdapterKind::EgaMono}) {
    VideoPc pc({kind});
    pc.m.cli();
    uint8_t first = pc.m.in(0x3BA) & 0x80;
    int changes = 0;
    for (int i = 0; i < 100000; ++i) changes += (pc.m.in(0x3BA) & 0x80) != first;
    EXPECT_EQ(changes, 0) << int(kind);
  }
}

TEST(VideoMemory, MdaMirrorsItsFourKilobytesAndHerculesHasSeparateMemory) {
  {
    VideoPc pc({AdapterKind::Mda});
    pc.m.write8(0xB0000 + 0x3FFF, 0x11);
    EXPECT_EQ(pc.m.read8(0xB0000 + 0x7FFF), 0x11);
    EXPECT_EQ(pc.m.read8(0xB0000 + 0x0FFF), 0x11);
  }
  {
    VideoPc pc({AdapterKind::Hgc});
    pc.m.write8(0xB0000 + 0x7FFF, 0x22);
    pc.m.write8(0xB0000 + 0x3FFF, 0x11);
    EXPECT_EQ(pc.m.read8(0xB0000 + 0x7FFF), 0x22);
  }
}

TEST(VideoMemory, HerculesUpperHalfAppearsOnlyWhenTheConfigurationAllowsIt) {
  VideoPc pc({AdapterKind::Hgc});
  pc.m.write8(0xB8000, 0x33);
  EXPECT_EQ(pc.m.read8(0xB8000), 0xFF);  // nothing answers there yet
  pc.m.out(0x3BF, 0x03);
  pc.m.write8(0xB8000, 0x33);
  EXPECT_EQ(pc.m.read8(0xB8000), 0x33);
  EXPECT_EQ(pc.m.read8(0xB0000), 0x20);  // page 0 keeps the text screen
  pc.m.out(0x3BF, 0x01);
  EXPECT_EQ(pc.m.read8(0xB8000), 0xFF);
}

TEST(VideoMemory, WithAColourCardTheCgaKeepsTheUpperWindow) {
  VideoPc pc({AdapterKind::Hgc, AdapterKind::Cga});
  pc.m.out(0x3BF, 0x03);
  pc.m.write8(0xB8000, 0x44);
  EXPECT_EQ(pc.m.read8(0xBC000), 0x44);  // the CGA's 16 KB mirrored
}

TEST(VideoMemory, CgaMirrorsSixteenKilobytesAtBC000) {
  VideoPc pc({AdapterKind::Cga});
  pc.m.write8(0xB8000 + 0x1234, 0x55);
  EXPECT_EQ(pc.m.read8(0xBC000 + 0x1234), 0x55);
}

// ---- EGA planes ---------------------------------------------------------------

void gc(Machine& m, uint8_t reg, uint8_t value) {
  m.out(0x3CE, reg);
  m.out(0x3CF, value);
}
void mapMask(Machine& m, uint8_t value) {
  m.out(0x3C4, 2);
  m.out(0x3C5, value);
}

TEST(VideoEgaPlanes, ReadMapSelectChoosesThePlaneACpuReadSees) {
  VideoPc pc({AdapterKind::EgaColour});
  pc.int10(0x000E);
  for (uint8_t plane = 0; plane < 4; ++plane) {
    mapMask(pc.m, uint8_t(1 << plane));
    pc.m.write8(0xA0010, uint8_t(0x10 + plane));
  }
  for (uint8_t plane = 0; plane < 4; ++plane) {
    gc(pc.m, 4, plane);
    EXPECT_EQ(pc.m.read8(0xA0010), 0x10 + plane);
  }
}

TEST(VideoEgaPlanes, WriteModeTwoSetsTheMaskedDotsInEveryPlaneFromTheColour) {
  VideoPc pc({AdapterKind::Ega64});
  pc.int10(0x0010);
  mapMask(pc.m, 0x0F);
  // Dots 0-7 of byte 0 get colour 5, then dot 3 alone colour 0Ah.
  gc(pc.m, 5, 2);
  pc.m.read8(0xA0000);
  pc.m.write8(0xA0000, 0x05);
  gc(pc.m, 8, 0x10);
  pc.m.read8(0xA0000);  // the latches carry the other dots
  pc.m.write8(0xA0000, 0x0A);
  gc(pc.m, 8, 0xFF);
  gc(pc.m, 5, 0);
  const uint8_t expected[4] = {0xEF, 0x10, 0xEF, 0x10};  // 5 = planes 0, 2; 0Ah = planes 1, 3
  for (uint8_t plane = 0; plane < 4; ++plane) {
    gc(pc.m, 4, plane);
    EXPECT_EQ(pc.m.read8(0xA0000), expected[plane]) << int(plane);
  }
  Regs r = pc.int10(0x0D00, 0, 3, 0);
  EXPECT_EQ(r.al(), 0x0A);
  r = pc.int10(0x0D00, 0, 4, 0);
  EXPECT_EQ(r.al(), 0x05);
}

TEST(VideoEgaPlanes, WriteModeZeroHonoursMapMaskBitMaskAndLogicalFunction) {
  VideoPc pc({AdapterKind::EgaColour});
  pc.int10(0x000D);
  mapMask(pc.m, 0x0F);
  pc.m.write8(0xA0100, 0xF0);  // all planes F0h
  mapMask(pc.m, 0x02);
  gc(pc.m, 8, 0x3C);
  gc(pc.m, 3, 0x18);  // XOR with the latches
  pc.m.read8(0xA0100);
  pc.m.write8(0xA0100, 0xFF);
  gc(pc.m, 3, 0);
  gc(pc.m, 8, 0xFF);
  gc(pc.m, 4, 1);
  EXPECT_EQ(pc.m.read8(0xA0100), 0xCC);  // F0h with bits 2-5 flipped
  gc(pc.m, 4, 0);
  EXPECT_EQ(pc.m.read8(0xA0100), 0xF0);  // plane 0 left alone
}

// ---- CGA banks ------------------------------------------------------------------

TEST(VideoCgaMemory, EvenLinesLieInTheFirstBankAndOddLinesInTheSecond) {
  struct Case {
    uint8_t mode;
    uint16_t x, y;
    uint8_t value;
    uint32_t offset;
    uint8_t byte;
  };
  const Case cases[] = {
      {4, 5, 3, 3, 0x2051, 0x30},       // bits 5-4 of the second byte of line 1 in the odd bank
      {4, 0, 0, 2, 0x0000, 0x80},
      {5, 319, 198, 1, 0x0000 + 80 * 99 + 79, 0x01},
      {6, 639, 199, 1, 0x2000 + 80 * 99 + 79, 0x01},
      {6, 8, 2, 1, 0x0051, 0x80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    VideoPc pc({AdapterKind::Cga});
    pc.int10(c.mode);
    pc.int10(uint16_t(0x0C00 | c.value), 0, c.x, c.y);
    EXPECT_EQ(pc.m.read8(0xB8000 + c.offset), c.byte);
    EXPECT_EQ(pc.int10(0x0D00, 0, c.x, c.y).al(), c.value);
  }
}

}  // namespace
}  // namespace pc
