#include <gtest/gtest.h>

#include "driver/core/context.h"
#include "driver/install/command_line.h"
#include "driver/job/image.h"
#include "tests/driver/install_fixture.h"

namespace dumpo {
namespace {

using testing::errorLine;
using testing::InstallFixture;

constexpr uint16_t kPsp = 0x2000;

DriverContext contextAt(pc::Machine& m, const BuildProfile& p, uint16_t psp) {
  return DriverContext::forCodeSegment(m, p, imageSegments(p, psp).code);
}

struct LineCase {
  const char* line;
  int exit;             // 0 with resident true: stayed resident
  bool resident;
  const char* error;    // the message text, or nullptr
};

class InstallCommandLineErrors : public ::testing::TestWithParam<LineCase> {};

TEST_P(InstallCommandLineErrors, EndWithTheMessageAndNothingChanged) {
  const LineCase& c = GetParam();
  InstallFixture f;
  testing::ProgramEnded end = f.run(kProfile24H, kPsp, c.line);
  EXPECT_EQ(end.code, c.exit);
  EXPECT_EQ(end.resident, c.resident);
  if (c.error) {
    EXPECT_EQ(f.err(), errorLine(c.error));
    EXPECT_EQ(f.m.vector(5), f.biosPrintScreen);
    EXPECT_EQ(f.m.vector(9), f.biosKeyboard);
  } else {
    EXPECT_EQ(f.err(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InstallCommandLineErrors,
    ::testing::Values(
        LineCase{"CGA LPT1", 0, true, nullptr}, LineCase{"cga lpt1", 0, true, nullptr},
        LineCase{"  /Cga   -lpt1  ", 0, true, nullptr}, LineCase{"CGA LPT1 TEXT DRAFT LQ GRAPHIC BW COLOR BG", 0, true, nullptr},
        LineCase{"CGA LPT1 NoFF TextFF GraphicFF FF BIOS SCREEN KEYBOARD TIMER", 0, true, nullptr},
        LineCase{"", 2, false, "Es mu\xE1 ein Video Adapter angegeben werden."},
        LineCase{"CGA,LPT1", 2, false, "Ung\x81ltige Option in der Kommandozeile."},
        LineCase{"CGA\tLPT1", 2, false, "Ung\x81ltige Option in der Kommandozeile."},
        LineCase{"CGA LPT1 /TEXT/LQ", 2, false, "Ung\x81ltige Option in der Kommandozeile."},
        LineCase{"CGA LPT1 TEXTF", 2, false, "Ung\x81ltige Option in der Kommandozeile."},
        LineCase{"CGA LPT1 \x84GA", 2, false, "Ung\x81ltige Option in der Kommandozeile."},
        LineCase{"/ CGA LPT1", 2, false, "Leere Option in der Kommandozeile."},
        LineCase{"CGA LPT1 -", 2, false, "Leere Option in der Kommandozeile."},
        LineCase{"CGA LPT1 LPT1", 2, false, "Es kann nur ein Drucker-Anschlu\xE1 angegeben werden."},
        LineCase{"CGA LPT2 COM1", 2, false, "Es kann nur ein Drucker-Anschlu\xE1 angegeben werden."},
        LineCase{"CGA", 2, false, "Es mu\xE1 ein Drucker-Anschlu\xE1 angegeben werden."},
        LineCase{"MDA LPT1", 2, false, "Es ist keine MDA vorhanden, oder sie ist nicht initialisiert."},
        LineCase{"HGC LPT1", 2, false, "Es ist keine HGC vorhanden, oder sie ist nicht initialisiert."},
        LineCase{"HGC+ LPT1", 2, false, "Es ist keine HGC vorhanden, oder sie ist nicht initialisiert."},
        LineCase{"EGA LPT1", 2, false, "Es ist keine EGA vorhanden, oder sie ist nicht initialisiert."},
        LineCase{"LPT1 LPT1 CGA", 2, false, "Es kann nur ein Drucker-Anschlu\xE1 angegeben werden."}));

TEST(InstallCommandLine, OptionsActInOrderAndFillTheSettings) {
  struct Expected {
    ByteField field;
    uint8_t value;
  };
  struct Case {
    const char* line;
    std::vector<Expected> fields;
  };
  const Case cases[] = {
      {"CGA LPT1", {{dv::printMode, 2}, {dv::typeface, 0}, {dv::colourPrint, 1}, {dv::background, 0},
                    {dv::formFeed, 3}, {dv::useTimer, 0}, {dv::directScreen, 1}, {dv::savedKeyboard, 1},
                    {dv::port, 1}, {dv::cgaPresent, 1}}},
      {"CGA LPT1 TEXTFF", {{dv::formFeed, 1}, {dv::printMode, 2}}},
      {"CGA LPT1 TEXT GRAPHIC", {{dv::printMode, 0}}},
      {"CGA LPT1 GRAPHIC TEXT", {{dv::printMode, 1}}},
      {"CGA LPT1 BIOS", {{dv::useTimer, 0}, {dv::directScreen, 0}, {dv::savedKeyboard, 0}}},
      {"CGA LPT1 BIOS SCREEN", {{dv::useTimer, 0}, {dv::directScreen, 1}, {dv::savedKeyboard, 0}}},
      {"CGA LPT1 BIOS TIMER KEYBOARD", {{dv::useTimer, 1}, {dv::directScreen, 0}, {dv::savedKeyboard, 1}}},
      {"CGA LPT1 LQ BW BG NOFF", {{dv::typeface, 2}, {dv::colourPrint, 0}, {dv::background, 1}, {dv::formFeed, 0}}},
      {"CGA LPT1 LQ DRAFT BW COLOR GraphicFF", {{dv::typeface, 0}, {dv::colourPrint, 1}, {dv::formFeed, 2}}},
      {"CGA LPT2", {{dv::port, 2}}},
      {"CGA LPT3", {{dv::port, 3}}},
      {"CGA COM1", {{dv::port, 4}}},
      {"CGA COM2", {{dv::port, 5}}},
  };
  for (const Case& c : cases) {
    InstallFixture f;
    testing::ProgramEnded end = f.run(kProfile24H, kPsp, c.line);
    EXPECT_TRUE(end.resident) << c.line << ": " << f.err();
    DriverContext ctx = contextAt(f.m, kProfile24H, kPsp);
    for (const Expected& e : c.fields) {
      EXPECT_EQ(ctx.get(e.field), e.value) << c.line << " field at " << e.field.offset;
    }
  }
}

TEST(InstallCommandLine, LineIsUpperCasedInPlaceWithABlankBehindIt) {
  InstallFixture f;
  f.run(kProfile24H, kPsp, "cga lpt1 \x81");
  std::string tail;
  for (uint16_t i = 0; i < 11; ++i) tail.push_back(char(f.m.read8(kPsp, uint16_t(0x81 + i))));
  EXPECT_EQ(tail, "CGA LPT1 \x81 ");
}

TEST(InstallCommandLine, ACountBeyondThePrefixIsCutSoTheBlankStaysInIt) {
  // 126 characters fill the prefix up to FFh; a 127th would put the
  // blank on the first byte of the resident code.
  std::string line = "CGA LPT1";
  line.resize(126, ' ');
  line += 'X';
  InstallFixture f;
  testing::ProgramEnded end = f.run(kProfile24H, kPsp, line);
  EXPECT_TRUE(end.resident) << f.err();
  EXPECT_EQ(f.m.read8(kPsp, 0xFF), ' ');
  EXPECT_EQ(f.m.read8(kPsp, 0x100), 0) << "busy, cleared at the end of the start-up";
}

TEST(InstallCommandLine, ProductionNoteEndsTheProgramWhereTheParserReachesIt) {
  InstallFixture f;
  testing::ProgramEnded end = f.run(kProfile24H, kPsp, "LPT2 (P) LPT1 nonsense");
  EXPECT_EQ(end.code, 0);
  EXPECT_FALSE(end.resident);
  EXPECT_EQ(f.out(), "") << "no banner";
  EXPECT_EQ(f.err(), "QUARN Dumpo PrintScreen Utility, Version 1.10 (P) produziert am 23.12.2026\r\n");
  EXPECT_EQ(contextAt(f.m, kProfile24H, kPsp).get(dv::port), 2) << "options before it were acted on";
}

TEST(InstallCommandLine, EgaEnquiryByDisplay) {
  struct Case {
    uint8_t bh, cl;
    bool mono, colour;
    uint8_t egaMono, egaColour, ega64;
    bool ok;
  };
  const Case cases[] = {
      {0, 9, false, true, 0, 1, 1, true},  {0, 3, false, true, 0, 1, 1, true}, {0, 8, false, true, 0, 1, 0, true},
      {1, 11, true, false, 1, 0, 0, true}, {1, 11, false, true, 1, 0, 0, false}, {0, 9, true, false, 0, 1, 1, false},
      {2, 9, true, true, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    InstallFixture f(c.mono, c.colour);
    f.ega.present = true;
    f.ega.bh = c.bh;
    f.ega.cl = c.cl;
    testing::ProgramEnded end = f.run(kProfile24H, kPsp, "EGA LPT1");
    DriverContext ctx = contextAt(f.m, kProfile24H, kPsp);
    SCOPED_TRACE(::testing::Message() << "BH " << int(c.bh) << " CL " << int(c.cl));
    EXPECT_EQ(end.resident, c.ok) << f.err();
    EXPECT_EQ(ctx.get(dv::egaPresent), 1);
    EXPECT_EQ(ctx.get(dv::egaMono), c.egaMono);
    EXPECT_EQ(ctx.get(dv::egaColour), c.egaColour);
    EXPECT_EQ(ctx.get(dv::ega64Colours), c.ega64);
  }
}

TEST(InstallCommandLine, CrtcPresenceTestRestoresTheCursorAddress) {
  pc::Machine m;
  testing::FakeCrtc crtc;
  crtc.regs[0x0E] = 0x12;
  crtc.regs[0x0F] = 0xFF;
  m.mapPorts(0x3D4, 0x3D5, &crtc);
  EXPECT_TRUE(crtcPresent(m, 0x3D4));
  EXPECT_EQ(crtc.regs[0x0E], 0x12);
  EXPECT_EQ(crtc.regs[0x0F], 0xFF);
  EXPECT_FALSE(crtcPresent(m, 0x3B4)) << "nothing answers there";
}

}  // namespace
}  // namespace dumpo
