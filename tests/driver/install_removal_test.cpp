#include <gtest/gtest.h>

#include "driver/job/image.h"
#include "platform/guest/bios_data.h"
#include "tests/driver/install_fixture.h"

namespace dumpo {
namespace {

using testing::errorLine;
using testing::InstallFixture;
using testing::kBannerLine;

constexpr uint16_t kFirst = 0x2000;
constexpr uint16_t kSecond = 0x4000;
constexpr uint16_t kRemover = 0x6000;
const std::string kRemovedLine = "PrintScreen Utility aus dem Speicher entfernt.\r\n";
const std::string kCannotRemove = errorLine("PrintScreen kann nicht entfernt werden.");

DriverContext contextAt(pc::Machine& m, const BuildProfile& p, uint16_t psp) {
  return DriverContext::forCodeSegment(m, p, imageSegments(p, psp).code);
}

TEST(InstallRemoval, ByBuildOfTheCopyAndOfTheRemover) {
  struct Case {
    const BuildProfile* resident;
    const BuildProfile* remover;
    bool removed;
  };
  const Case cases[] = {
      {&kProfile24H, &kProfile24H, true}, {&kProfile24L, &kProfile24L, true}, {&kProfile9, &kProfile9, true},
      {&kProfile24H, &kProfile24L, true}, {&kProfile24L, &kProfile24H, true}, {&kProfile24H, &kProfile9, false},
      {&kProfile9, &kProfile24L, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.remover->name << " removing " << c.resident->name);
    InstallFixture f;
    ASSERT_TRUE(f.run(*c.resident, kFirst, "CGA LPT1").resident);
    pc::FarPtr v5 = f.m.vector(5), v9 = f.m.vector(9);
    testing::ProgramEnded end = f.run(*c.remover, kRemover, "REMOVE");
    if (c.removed) {
      EXPECT_EQ(end.code, 0);
      EXPECT_EQ(f.out(), kBannerLine + kRemovedLine);
      EXPECT_EQ(f.err(), "");
      EXPECT_EQ(f.m.vector(5), f.biosPrintScreen);
      EXPECT_EQ(f.m.vector(9), f.biosKeyboard);
      EXPECT_EQ(f.dos.freed, (std::vector<uint16_t>{kFirst - 0x10, kFirst}));
    } else {
      EXPECT_EQ(end.code, 2);
      EXPECT_EQ(f.err(), kCannotRemove);
      EXPECT_EQ(f.m.vector(5), v5);
      EXPECT_EQ(f.m.vector(9), v9);
      EXPECT_TRUE(f.dos.freed.empty());
    }
  }
}

TEST(InstallRemoval, NoCopyResident) {
  InstallFixture f;
  testing::ProgramEnded end = f.run(kProfile24H, kRemover, "REMOVE CGA LPT1 LPT2X");
  // The line is parsed first: the bad option is reported before anything.
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(f.err(), errorLine("Ung\x81ltige Option in der Kommandozeile."));
  end = f.run(kProfile24H, kRemover, "REMOVE");
  EXPECT_EQ(end.code, 2);
  EXPECT_EQ(f.out(), kBannerLine);
  EXPECT_EQ(f.err(), errorLine("Es ist kein residentes PrintScreen vorhanden."));
}

TEST(InstallRemoval, RefusedWhileAnInterruptIsHookedAfterTheCopy) {
  for (uint8_t hooked : std::initializer_list<uint8_t>{5, 9}) {
    InstallFixture f;
    ASSERT_TRUE(f.run(kProfile24H, kFirst, "CGA LPT1").resident);
    pc::FarPtr driverEntry = f.m.vector(hooked);
    // A foreign handler that starts with the driver's first bytes would
    // still not be at the driver's entry.
    pc::FarPtr foreign{0x0100, 0x7000};
    for (uint16_t i = 0; i < 28; ++i) {
      f.m.write8(0x7000, uint16_t(0x100 + i), f.m.read8(driverEntry.segment, uint16_t(driverEntry.offset + i)));
    }
    f.m.setVector(hooked, foreign);
    testing::ProgramEnded end = f.run(kProfile24H, kRemover, "REMOVE");
    EXPECT_EQ(end.code, 2) << "interrupt " << int(hooked);
    EXPECT_EQ(f.err(), kCannotRemove);
    EXPECT_EQ(f.m.vector(hooked), foreign);
    EXPECT_TRUE(f.dos.freed.empty());
  }
}

TEST(InstallRemoval, OverlayTwiceThenRemoveTwiceInReverseOrder) {
  InstallFixture f;
  ASSERT_TRUE(f.run(kProfile24H, kFirst, "CGA LPT1").resident);
  pc::FarPtr firstV5 = f.m.vector(5), firstV9 = f.m.vector(9);
  ASSERT_TRUE(f.run(kProfile24L, kSecond, "CGA LPT1 OVERLAY").resident) << f.err();
  DriverContext second = contextAt(f.m, kProfile24L, kSecond);
  EXPECT_EQ(second.code.get(rv::oldKeyboardVector), firstV9) << "chains to the copy below";
  EXPECT_EQ(second.code.get(rv::oldPrintScreenVector), firstV5);
  EXPECT_EQ(f.m.vector(5).segment, second.code.segment());

  EXPECT_EQ(f.run(kProfile24H, kRemover, "REMOVE").code, 0);
  EXPECT_EQ(f.dos.freed, (std::vector<uint16_t>{kSecond - 0x10, kSecond}));
  EXPECT_EQ(f.m.vector(5), firstV5);
  EXPECT_EQ(f.m.vector(9), firstV9);
  EXPECT_EQ(f.run(kProfile24H, kRemover, "REMOVE").code, 0);
  EXPECT_EQ(f.m.vector(5), f.biosPrintScreen);
  EXPECT_EQ(f.m.vector(9), f.biosKeyboard);
  EXPECT_EQ(f.run(kProfile24H, kRemover, "REMOVE").code, 2);
}

TEST(InstallRemoval, FontVectorRestoredOnlyWhenItStillPointsAtTheCopy) {
  struct Case {
    const char* line;
    bool foreignAfter;
    bool message;
  };
  for (Case c : {Case{"CGA LPT1 GRAFTABL", false, true}, Case{"CGA LPT1", false, false},
                 Case{"CGA LPT1 GRAFTABL", true, false}}) {
    InstallFixture f;
    ASSERT_TRUE(f.run(kProfile24H, kFirst, c.line).resident);
    pc::FarPtr foreign{0x0000, 0x7100};
    if (c.foreignAfter) f.m.setVector(0x1F, foreign);
    ASSERT_EQ(f.run(kProfile24H, kRemover, "REMOVE").code, 0);
    std::string fontLine = "Programmierbarer 8x8-Zeichengenerator f\x81r CGA entfernt.\r\n";
    EXPECT_EQ(f.out(), kBannerLine + (c.message ? fontLine : "") + kRemovedLine) << c.line;
    EXPECT_EQ(f.m.vector(0x1F), c.foreignAfter ? foreign : f.biosFont);
  }
}

constexpr pc::FarPtr kBiosTable{0x2000, 0xF000};
constexpr pc::FarPtr kOtherTable{0x3000, 0xF000};

void putTable(pc::Machine& m, pc::FarPtr at, pc::FarPtr palette) {
  for (uint16_t i = 0; i < 7; ++i) m.writeFar(at.segment, uint16_t(at.offset + 4 * i), {uint16_t(0x100 * (i + 1)), 0xC000});
  m.writeFar(at.segment, uint16_t(at.offset + 4), palette);
}

TEST(InstallRemoval, EgaSavePointerChecks) {
  enum class After { Nothing, OwnTableChanged, OtherTableUsingOurArea, OtherTable };
  struct Case {
    After after;
    bool removed;
    bool message;
  };
  const Case cases[] = {
      {After::Nothing, true, true},
      {After::OwnTableChanged, false, false},
      {After::OtherTableUsingOurArea, false, false},
      {After::OtherTable, true, false},
  };
  for (const Case& c : cases) {
    InstallFixture f;
    f.ega.present = true;
    f.ega.bh = 0;
    putTable(f.m, kBiosTable, {});
    pc::bda::biosData(f.m).set(pc::bda::kEgaSavePointer, kBiosTable);
    ASSERT_TRUE(f.run(kProfile24H, kFirst, "EGA LPT1").resident) << f.err();
    DriverContext ctx = contextAt(f.m, kProfile24H, kFirst);
    pc::FarPtr ownTable{dv::egaSaveTable.offset, ctx.data.segment()};
    pc::FarPtr ownArea{dv::egaPaletteArea.offset, ctx.data.segment()};
    switch (c.after) {
      case After::Nothing: break;
      case After::OwnTableChanged: f.m.writeFar(ownTable.segment, uint16_t(ownTable.offset + 8), {0x1234, 0x5678}); break;
      case After::OtherTableUsingOurArea:
        putTable(f.m, kOtherTable, ownArea);
        pc::bda::biosData(f.m).set(pc::bda::kEgaSavePointer, kOtherTable);
        break;
      case After::OtherTable:
        putTable(f.m, kOtherTable, {0x0000, 0x9000});
        pc::bda::biosData(f.m).set(pc::bda::kEgaSavePointer, kOtherTable);
        break;
    }
    pc::FarPtr before = pc::bda::biosData(f.m).get(pc::bda::kEgaSavePointer);
    testing::ProgramEnded end = f.run(kProfile24H, kRemover, "REMOVE");
    SCOPED_TRACE(int(c.after));
    EXPECT_EQ(end.code, c.removed ? 0 : 2);
    if (!c.removed) {
      EXPECT_EQ(f.err(), kCannotRemove);
      EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kEgaSavePointer), before);
      EXPECT_NE(f.m.vector(5), f.biosPrintScreen) << "the copy stays";
      continue;
    }
    std::string paletteLine = "Programmierbare Farbpalette f\x81r EGA entfernt.\r\n";
    EXPECT_EQ(f.out(), kBannerLine + (c.message ? paletteLine : "") + kRemovedLine);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kEgaSavePointer), c.message ? kBiosTable : before);
  }
}

}  // namespace
}  // namespace dumpo
