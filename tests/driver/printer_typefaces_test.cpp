// The typeface command of every typeface a build offers, as beginPrint
// sends it between the pitch and bold-off of a text print.
#include <gtest/gtest.h>

#include <vector>

#include "driver/printer/channel.h"
#include "driver/printer/commands.h"
#include "tests/driver/core_fixture.h"

namespace dumpo {
namespace {

using Bytes = std::vector<uint8_t>;

// Quality byte of 1B 78, typeface byte of 1B 6B (none for draft), italic.
struct Typeface {
  uint8_t number;
  Bytes command;
};

const Typeface kTypefaces[] = {
    {0, {0x1B, 0x78, 0, 0x1B, 0x35}},
    {1, {0x1B, 0x78, 0, 0x1B, 0x34}},
    {2, {0x1B, 0x78, 1, 0x1B, 0x6B, 0, 0x1B, 0x35}},
    {3, {0x1B, 0x78, 1, 0x1B, 0x6B, 0, 0x1B, 0x34}},
    {4, {0x1B, 0x78, 1, 0x1B, 0x6B, 1, 0x1B, 0x35}},
    {5, {0x1B, 0x78, 1, 0x1B, 0x6B, 1, 0x1B, 0x34}},
    {6, {0x1B, 0x78, 1, 0x1B, 0x6B, 2, 0x1B, 0x35}},
    {7, {0x1B, 0x78, 1, 0x1B, 0x6B, 2, 0x1B, 0x34}},
    {8, {0x1B, 0x78, 1, 0x1B, 0x6B, 3, 0x1B, 0x35}},
    {9, {0x1B, 0x78, 1, 0x1B, 0x6B, 3, 0x1B, 0x34}},
    {10, {0x1B, 0x78, 1, 0x1B, 0x6B, 4, 0x1B, 0x35}},
    {11, {0x1B, 0x78, 1, 0x1B, 0x6B, 4, 0x1B, 0x34}},
};

TEST(PrinterTypefaces, EveryTypefaceOfEveryBuild) {
  const Bytes reset = {0x1B, 0x40, 0x12, 0x1B, 0x4A, 0x18, 0x0D, 0x1B, 0x72, 0x00};
  const Bytes pitch10 = {0x1B, 0x50};
  const Bytes tail = {0x1B, 0x46, 0x1B, 0x2D, 0x00, 0x1B, 0x52, 0x00, 0x1B, 0x74, 0x01, 0x1B, 0x36};
  struct Build {
    const BuildProfile* profile;
    uint8_t typefaces;
  };
  for (Build b : {Build{&kProfile24H, 12}, Build{&kProfile24L, 12}, Build{&kProfile9, 6}}) {
    for (uint8_t t = 0; t < b.typefaces; ++t) {
      testing::DriverFixture f(*b.profile);
      f.ctx.set(dv::port, 1);
      f.ctx.set(dv::savedKeyboard, 0);
      f.ctx.set(dv::printMode, 1);
      f.ctx.set(dv::typeface, t);
      beginPrint(f.ctx);
      Bytes expected = reset;
      for (const Bytes* part : {&pitch10, &kTypefaces[t].command, &tail}) {
        expected.insert(expected.end(), part->begin(), part->end());
      }
      EXPECT_EQ(f.printer.bytes, expected) << b.profile->name << " typeface " << int(t);
    }
  }
}

}  // namespace
}  // namespace dumpo
