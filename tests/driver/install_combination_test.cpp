#include <gtest/gtest.h>

#include "driver/install/combination.h"
#include "driver/job/image.h"
#include "tests/driver/install_fixture.h"

namespace dumpo {
namespace {

struct Case {
  const char* name;
  std::vector<ByteField> flags;
  const char* error;  // nullptr: accepted
};

const char* const kInvalid = "Ung\x81ltige Kombination von Video-Adaptern angegeben.";
const char* const kConflict = "EGA Modus Konflikt.";

TEST(InstallCombination, RulesInOrder) {
  const Case cases[] = {
      {"mda+hgc", {dv::mdaPresent, dv::herculesPresent}, kInvalid},
      {"mda+hgc+", {dv::mdaPresent, dv::herculesPresent, dv::herculesPlusPresent}, kInvalid},
      {"three", {dv::cgaPresent, dv::herculesPresent, dv::egaPresent, dv::egaColour}, kInvalid},
      {"none", {}, "Es mu\xE1 ein Video Adapter angegeben werden."},
      {"mda+egaMono", {dv::mdaPresent, dv::egaPresent, dv::egaMono}, kConflict},
      {"hgc+egaMono", {dv::herculesPresent, dv::egaPresent, dv::egaMono}, kConflict},
      {"cga+egaColour", {dv::cgaPresent, dv::egaPresent, dv::egaColour}, kConflict},
      {"hgc++egaColour", {dv::herculesPresent, dv::herculesPlusPresent, dv::egaPresent, dv::egaColour}, kConflict},
      {"hgc+egaColour", {dv::herculesPresent, dv::egaPresent, dv::egaColour}, nullptr},
      {"mda+cga", {dv::mdaPresent, dv::cgaPresent}, nullptr},
      {"cga+egaMono", {dv::cgaPresent, dv::egaPresent, dv::egaMono}, nullptr},
      {"hgc+", {dv::herculesPresent, dv::herculesPlusPresent}, nullptr},
  };
  for (const Case& c : cases) {
    for (bool withPort : {true, false}) {
      testing::InstallFixture f;
      DriverContext ctx = loadDriverImage(f.m, kProfile24H, 0x2000);
      for (ByteField flag : c.flags) ctx.set(flag, 1);
      if (withPort) ctx.set(dv::port, 1);
      pc::guest::DosClient dos(f.m, 0x8000, pc::Regs{});
      InstallContext ic{ctx, dos, 0x2000, {}};
      std::string expected;
      if (c.error) {
        expected = testing::errorLine(c.error);
      } else if (!withPort) {
        expected = testing::errorLine("Es mu\xE1 ein Drucker-Anschlu\xE1 angegeben werden.");
      }
      try {
        checkCombination(ic);
        EXPECT_EQ(expected, "") << c.name;
      } catch (const testing::ProgramEnded& end) {
        EXPECT_EQ(end.code, 2);
        EXPECT_EQ(f.err(), expected) << c.name << (withPort ? " with port" : " without port");
      }
    }
  }
}

}  // namespace
}  // namespace dumpo
