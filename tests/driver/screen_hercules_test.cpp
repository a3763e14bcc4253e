// Hercules detection: the status-port phase measurement, the calibration
// at installation and the graphics/text decision of every job.
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using ScreenHercules = ScreenFixture;

// The two reads that confirm the start of a phase are not counted, so a
// phase the port holds for N reads measures N - 2.
constexpr uint32_t readsFor(uint32_t measured) { return measured + 2; }

TEST_F(ScreenHercules, MeasuresEachPhaseInPolls) {
  FakeStatusPort port(m, readsFor(50), readsFor(1000));
  EXPECT_EQ(measureStatusPhase(ctx, 10, false), 50);
  EXPECT_EQ(measureStatusPhase(ctx, 10, true), 1000);
  EXPECT_EQ(measureStatusPhase(ctx, 0, true), 0);
}

TEST_F(ScreenHercules, EachMeasurementRunsWithInterruptsDisabled) {
  FakeStatusPort port(m, readsFor(50), readsFor(1000));
  m.sti();
  measureStatusPhase(ctx, 10, true);
  EXPECT_GT(port.reads, 10u * 1000u);
  EXPECT_EQ(port.readsWithInterrupts, 0u);
  EXPECT_TRUE(m.interruptsEnabled());
}

TEST_F(ScreenHercules, APortThatNeverChangesMeasuresNothing) {
  FakeStatusPort port(m, 0, 0);
  EXPECT_EQ(measureStatusPhase(ctx, 10, true), 0);
  EXPECT_EQ(measureStatusPhase(ctx, 10, false), 0);
  // One wait of at most 32768 polls of two reads ends the repetition.
  EXPECT_LE(port.reads, 2u * 32768u * 2u);
  EXPECT_FALSE(retraceToggles(ctx));
}

TEST_F(ScreenHercules, APhaseLongerThanThePollLimitIsNotMeasured) {
  FakeStatusPort port(m, readsFor(40000), readsFor(100));
  EXPECT_EQ(measureStatusPhase(ctx, 3, false), 0);
}

struct CalibrationCase {
  uint16_t clearPhase, setPhase;
  bool found;
};

TEST_F(ScreenHercules, CalibrationAcceptsSetToClearRatiosFrom20To24) {
  const CalibrationCase cases[] = {
      {100, 2000, true},  {100, 2499, true},  {100, 1999, false}, {100, 2500, false},
      {50, 1050, true},   {0, 1000, false},
  };
  for (const CalibrationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "clear " << c.clearPhase << " set " << c.setPhase);
    FakeStatusPort port(m, readsFor(c.clearPhase), readsFor(c.setPhase));
    ctx.set(dv::herculesTextTiming, 0);
    ctx.set(dv::herculesGraphicsTiming, 0);
    EXPECT_EQ(calibrateHercules(ctx), c.found);
    EXPECT_EQ(ctx.get(dv::herculesTextTiming), c.found ? c.setPhase : 0);
    EXPECT_EQ(ctx.get(dv::herculesGraphicsTiming), c.found ? c.setPhase - c.setPhase / 51 : 0);
  }
}

TEST_F(ScreenHercules, GraphicsTimingIsOne51stShorter) {
  FakeStatusPort port(m, readsFor(50), readsFor(1000));
  ASSERT_TRUE(calibrateHercules(ctx));
  EXPECT_EQ(ctx.get(dv::herculesTextTiming), 1000);
  EXPECT_EQ(ctx.get(dv::herculesGraphicsTiming), 981);
}

TEST_F(ScreenHercules, AnMdaIsNoHerculesCard) {
  FakeStatusPort port(m, readsFor(50), readsFor(1000));
  MirroredMonoMemory mda(m);
  mda.bytes[0xFFF] = 0x41;
  EXPECT_FALSE(separateUpperVideoMemory(ctx));
  EXPECT_EQ(mda.bytes[0xFFF], 0x41);  // put back
  EXPECT_FALSE(calibrateHercules(ctx));
  EXPECT_EQ(ctx.get(dv::herculesTextTiming), 0);
}

TEST_F(ScreenHercules, SeparateMemoryAbove16KbIsLeftAsItWas) {
  m.write8(0xB000, 0x3FFF, 0xFF);
  m.write8(0xB000, 0x7FFF, 0x00);
  EXPECT_TRUE(separateUpperVideoMemory(ctx));
  EXPECT_EQ(m.read8(0xB000, 0x3FFF), 0xFF);
  EXPECT_EQ(m.read8(0xB000, 0x7FFF), 0x00);
}

struct DecisionCase {
  uint16_t textTiming, graphicsTiming, measured;
  bool graphics;
};

TEST_F(ScreenHercules, TheNearerCalibrationDecidesAndEqualDistanceMeansText) {
  const DecisionCase cases[] = {
      {1000, 981, 990, true},  {1000, 981, 991, false}, {1020, 1000, 1010, false},
      {1020, 1000, 1009, true}, {1000, 981, 2000, false}, {1000, 981, 100, true},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "measured " << c.measured << " text " << c.textTiming);
    FakeStatusPort port(m, readsFor(50), readsFor(c.measured));
    ctx.set(dv::herculesTextTiming, c.textTiming);
    ctx.set(dv::herculesGraphicsTiming, c.graphicsTiming);
    EXPECT_EQ(herculesGraphicsShown(ctx), c.graphics);
  }
}

}  // namespace
}  // namespace dumpo::screen_test
