#include <gtest/gtest.h>

#include "driver/job/image.h"
#include "platform/guest/bios_data.h"
#include "tests/driver/install_fixture.h"

namespace dumpo {
namespace {

using testing::errorLine;
using testing::InstallFixture;
using testing::kBannerLine;

constexpr uint16_t kPsp = 0x2000;

DriverContext contextAt(pc::Machine& m, const BuildProfile& p, uint16_t psp) {
  return DriverContext::forCodeSegment(m, p, imageSegments(p, psp).code);
}

std::string lines(std::initializer_list<const char*> texts) {
  std::string s;
  for (const char* t : texts) s += std::string(t) + "\r\n";
  return s;
}

class InstallStartUp : public ::testing::TestWithParam<const BuildProfile*> {};

TEST_P(InstallStartUp, HooksTheHandlersRecordsTheVectorsAndStaysResident) {
  const BuildProfile& p = *GetParam();
  InstallFixture f;
  testing::ProgramEnded end = f.run(p, kPsp, "CGA LPT1");
  EXPECT_TRUE(end.resident);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.paragraphs, p.keptParagraphs);
  EXPECT_EQ(f.err(), "");
  EXPECT_EQ(f.out(), kBannerLine + lines({"IBM Color Graphics Adapter installiert.",
                                          "Parallele Schnittstelle 1 (LPT1) installiert."}));
  ImageSegments s = imageSegments(p, kPsp);
  DriverContext ctx = contextAt(f.m, p, kPsp);
  EXPECT_EQ(f.m.vector(5), (pc::FarPtr{p.printScreenEntry, s.code}));
  EXPECT_EQ(f.m.vector(9), (pc::FarPtr{p.keyboardEntry, s.code}));
  EXPECT_EQ(f.m.vector(0x16), f.biosKeyboardService) << "only recorded";
  EXPECT_EQ(f.m.vector(0x1F), f.biosFont);
  EXPECT_EQ(ctx.code.get(rv::oldPrintScreenVector), f.biosPrintScreen);
  EXPECT_EQ(ctx.code.get(rv::oldKeyboardVector), f.biosKeyboard);
  EXPECT_EQ(ctx.code.get(rv::oldKeyboardServiceVector), f.biosKeyboardService);
  EXPECT_TRUE(ctx.code.get(rv::oldFontVector).isNull());
  EXPECT_TRUE(ctx.code.get(rv::oldEgaSavePointer).isNull());
  EXPECT_EQ(ctx.code.get(rv::pspSegment), kPsp);
  EXPECT_EQ(ctx.code.get(rv::environmentSegment), kPsp - 0x10);
  EXPECT_EQ(ctx.code.get(rv::ownStackSegment), s.stack);
  EXPECT_EQ(ctx.code.get(rv::ownStackPointer), 0x0200);
  EXPECT_EQ(ctx.code.get(rv::busy), 0);
}

TEST_P(InstallStartUp, LoadingTwiceIsRefusedWhateverTheBuildBelow) {
  for (const BuildProfile* below : {&kProfile24H, &kProfile9}) {
    InstallFixture f;
    ASSERT_TRUE(f.run(*below, kPsp, "CGA LPT1").resident);
    pc::FarPtr v5 = f.m.vector(5), v9 = f.m.vector(9);
    testing::ProgramEnded end = f.run(*GetParam(), 0x4000, "CGA LPT1");
    EXPECT_EQ(end.code, 2);
    EXPECT_EQ(f.out(), kBannerLine);
    EXPECT_EQ(f.err(), errorLine("PrintScreen ist schon resident."));
    EXPECT_EQ(f.m.vector(5), v5);
    EXPECT_EQ(f.m.vector(9), v9);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, InstallStartUp, ::testing::Values(&kProfile24H, &kProfile24L, &kProfile9),
                         [](const auto& paramInfo) { return "B" + std::string(paramInfo.param->name); });

TEST(InstallStartUp, HardwareReportLines) {
  struct Case {
    const char* line;
    bool mono, colour;
    uint8_t egaBh, egaCl;
    std::string report;
  };
  const Case cases[] = {
      {"COM2 MDA CGA", true, true, 0xFF, 0,
       lines({"IBM Monochrome Display Adapter installiert.", "IBM Color Graphics Adapter installiert.",
              "Serielle Schnittstelle 2 (COM2) installiert."})},
      {"EGA LPT2 MDA", true, true, 0, 9,
       lines({"IBM Monochrome Display Adapter installiert.", "IBM Enhanced Graphics Adapter (64 Farben) installiert.",
              "Parallele Schnittstelle 2 (LPT2) installiert."})},
      {"EGA LPT3", false, true, 0, 8,
       lines({"IBM Enhanced Graphics Adapter (16 Farben) installiert.", "Parallele Schnittstelle 3 (LPT3) installiert."})},
      {"EGA COM1 CGA", true, true, 1, 11,
       lines({"IBM Color Graphics Adapter installiert.", "IBM Enhanced Graphics Adapter (Monochrom) installiert.",
              "Serielle Schnittstelle 1 (COM1) installiert."})},
  };
  for (const Case& c : cases) {
    InstallFixture f(c.mono, c.colour);
    f.ega.present = c.egaBh != 0xFF;
    f.ega.bh = c.egaBh;
    f.ega.cl = c.egaCl;
    testing::ProgramEnded end = f.run(kProfile24H, kPsp, c.line);
    EXPECT_TRUE(end.resident) << c.line << ": " << f.err();
    EXPECT_EQ(f.out(), kBannerLine + c.report) << c.line;
  }
}

TEST(InstallStartUp, GraftablPointsInterrupt1FhAtTheUpperHalfOfTheCharacterSet) {
  InstallFixture f;
  f.run(kProfile24H, kPsp, "GRAFTABL CGA LPT1");
  DriverContext ctx = contextAt(f.m, kProfile24H, kPsp);
  EXPECT_EQ(f.m.vector(0x1F), (pc::FarPtr{uint16_t(dv::font8x8.offset + 0x400), ctx.data.segment()}));
  EXPECT_EQ(ctx.code.get(rv::oldFontVector), f.biosFont);
  EXPECT_EQ(f.out(), kBannerLine + lines({"IBM Color Graphics Adapter installiert.",
                                          "Parallele Schnittstelle 1 (LPT1) installiert.",
                                          "Programmierbarer 8x8-Zeichengenerator f\x81r CGA installiert."}));
}

// The BIOS save-pointer table: seven far pointers at F000:2000.
constexpr pc::FarPtr kBiosTable{0x2000, 0xF000};
void putBiosTable(pc::Machine& m, bool withPaletteArea) {
  for (uint16_t i = 0; i < 7; ++i) m.writeFar(kBiosTable.segment, uint16_t(kBiosTable.offset + 4 * i), {uint16_t(0x100 * (i + 1)), 0xC000});
  if (!withPaletteArea) m.writeFar(kBiosTable.segment, uint16_t(kBiosTable.offset + 4), {0, 0});
  pc::bda::biosData(m).set(pc::bda::kEgaSavePointer, kBiosTable);
}

TEST(InstallStartUp, EgaSaveAreaWithItsPaletteTable) {
  struct Case {
    uint8_t bh, cl;
    std::vector<uint8_t> palette;
  };
  const Case cases[] = {
      {1, 11, {0x00, 0x03, 0x00, 0x03, 0x0C, 0x0F, 0x0C, 0x0F, 0x00, 0x03, 0x00, 0x03, 0x0C, 0x0F, 0x0C, 0x0F}},
      {0, 8, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
      {0, 9, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}},
  };
  for (const Case& c : cases) {
    InstallFixture f(true, true);
    f.ega.present = true;
    f.ega.bh = c.bh;
    f.ega.cl = c.cl;
    putBiosTable(f.m, false);
    ASSERT_TRUE(f.run(kProfile24H, kPsp, "EGA LPT1").resident) << f.err();
    DriverContext ctx = contextAt(f.m, kProfile24H, kPsp);
    uint16_t ds = ctx.data.segment();
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kEgaSavePointer), (pc::FarPtr{dv::egaSaveTable.offset, ds}));
    EXPECT_EQ(ctx.code.get(rv::oldEgaSavePointer), kBiosTable);
    EXPECT_EQ(f.m.readFar(ds, dv::egaSaveTable.offset + 4), (pc::FarPtr{dv::egaPaletteArea.offset, ds}));
    for (uint16_t i : std::initializer_list<uint16_t>{0, 2, 3, 4, 5, 6}) {
      EXPECT_EQ(f.m.readFar(ds, uint16_t(dv::egaSaveTable.offset + 4 * i)),
                f.m.readFar(kBiosTable.segment, uint16_t(kBiosTable.offset + 4 * i)));
    }
    std::vector<uint8_t> palette;
    for (uint16_t i = 0; i < 16; ++i) palette.push_back(ctx.data.byteAt(dv::egaPaletteArea, i));
    EXPECT_EQ(palette, c.palette);
    EXPECT_EQ(ctx.data.byteAt(dv::egaPaletteArea, 16), 0);
    EXPECT_NE(f.out().find("Programmierbare Farbpalette f\x81r EGA installiert.\r\n"), std::string::npos);
  }
}

TEST(InstallStartUp, EgaSaveAreaLeftAloneWhenTheBiosSavesThePaletteOrHasNoTable) {
  for (bool biosTable : {true, false}) {
    InstallFixture f;
    f.ega.present = true;
    if (biosTable) putBiosTable(f.m, true);
    ASSERT_TRUE(f.run(kProfile24H, kPsp, "EGA LPT1").resident) << f.err();
    DriverContext ctx = contextAt(f.m, kProfile24H, kPsp);
    EXPECT_EQ(pc::bda::biosData(f.m).get(pc::bda::kEgaSavePointer), biosTable ? kBiosTable : pc::FarPtr{});
    EXPECT_TRUE(ctx.code.get(rv::oldEgaSavePointer).isNull());
    EXPECT_EQ(f.out().find("Farbpalette"), std::string::npos);
  }
}

TEST(InstallStartUp, AskQuestionAndAnswers) {
  struct Case {
    const char* line;
    std::vector<uint8_t> keys;
    int exit;
    std::string err;
  };
  const std::string install = "Soll die PrintScreen Utility resident geladen werden (J/N) ? ";
  const std::string remove = "Soll die PrintScreen Utility aus dem Speicher entfernt werden (J/N) ? ";
  const Case cases[] = {
      {"ASK CGA LPT1", {'J'}, 0, install + "Ja\r"},
      {"ASK CGA LPT1", {'x', '1', 'j'}, 0, install + "Ja\r"},
      {"CGA ASK LPT1", {'n'}, 1, install + "Nein\r\n"},
      {"ASK CGA LPT1", {' ', 'N'}, 1, install + "Nein\r\n"},
      {"REMOVE ASK", {'N'}, 1, remove + "Nein\r\n"},
      {"REMOVE ASK", {'J'}, 2, remove + "Ja\r" + errorLine("Es ist kein residentes PrintScreen vorhanden.")},
  };
  for (const Case& c : cases) {
    InstallFixture f;
    for (uint8_t k : c.keys) f.keyboard.keys.emplace_back(k, 0);
    testing::ProgramEnded end = f.run(kProfile24H, kPsp, c.line);
    EXPECT_EQ(end.code, c.exit) << c.line;
    EXPECT_EQ(f.err(), c.err) << c.line;
    EXPECT_TRUE(f.keyboard.keys.empty());
    EXPECT_EQ(f.out().empty(), c.exit == 1) << "banner only after a yes";
    EXPECT_EQ(f.m.vector(5) == f.biosPrintScreen, c.exit != 0);
  }
}

}  // namespace
}  // namespace dumpo
