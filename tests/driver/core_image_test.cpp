#include <gtest/gtest.h>

#include "driver/core/layout.h"
#include "tests/driver/core_fixture.h"

namespace dumpo {
namespace {

using testing::DriverFixture;

class CoreImageTest : public ::testing::TestWithParam<const BuildProfile*> {};

TEST_P(CoreImageTest, ResidentVarsHoldTheLoadTimeValues) {
  DriverFixture f(*GetParam());
  ImageSegments s = imageSegments(*GetParam(), testing::kTestPsp);
  EXPECT_EQ(f.ctx.code.segment(), s.code);
  EXPECT_EQ(f.ctx.code.get(rv::busy), 1);
  EXPECT_EQ(f.ctx.code.get(rv::hotKeyMask), 0x03);
  EXPECT_EQ(f.ctx.code.get(rv::codeSegment), s.code);
  EXPECT_EQ(f.ctx.code.get(rv::dataSegment), s.data);
  EXPECT_EQ(f.ctx.code.get(rv::stackSegment), s.stack);
  EXPECT_EQ(s.code, testing::kTestPsp + 0x10);
  EXPECT_EQ(s.data, s.code + GetParam()->codeParagraphs);
  EXPECT_EQ(s.startup - testing::kTestPsp, GetParam()->keptParagraphs);
  EXPECT_TRUE(f.ctx.code.get(rv::oldPrintScreenVector).isNull());
}

TEST_P(CoreImageTest, VariableBlockHoldsTheDefaults) {
  DriverFixture f(*GetParam());
  struct Expected {
    ByteField field;
    uint8_t value;
  };
  const Expected nonZero[] = {{dv::printMode, 2}, {dv::colourPrint, 1},   {dv::formFeed, 3},
                              {dv::jobFormFeed, 3}, {dv::directScreen, 1}, {dv::savedKeyboard, 1}};
  for (uint16_t off = dv::kBlock; off < dv::kBlockEnd; ++off) {
    uint8_t expected = 0;
    for (const Expected& e : nonZero) {
      if (e.field.offset == off) expected = e.value;
    }
    EXPECT_EQ(f.ctx.data.byteAt(off), expected) << "block byte " << (off - dv::kBlock);
  }
}

TEST_P(CoreImageTest, PrintScreenEntryJumpsOverTheSignature) {
  DriverFixture f(*GetParam());
  uint16_t at = GetParam()->printScreenEntry;
  EXPECT_EQ(f.ctx.code.byteAt(at), 0xEB);
  EXPECT_EQ(f.ctx.code.byteAt(at + 1), 0x1A);
  std::string text;
  for (int i = 0; i < 26; ++i) text.push_back(char(f.ctx.code.byteAt(uint16_t(at + 2 + i))));
  EXPECT_EQ(text, std::string("QUARN Dumpo, Version 1.10") + '\0');
  EXPECT_TRUE(f.m.hasRoutine(pc::FarPtr{at, f.ctx.code.segment()}));
  EXPECT_TRUE(f.m.hasRoutine(pc::FarPtr{GetParam()->keyboardEntry, f.ctx.code.segment()}));
}

INSTANTIATE_TEST_SUITE_P(Builds, CoreImageTest, ::testing::Values(&kProfile24H, &kProfile24L, &kProfile9),
                         [](const auto& paramInfo) { return "B" + std::string(paramInfo.param->name); });

}  // namespace
}  // namespace dumpo
