// The menu model: size lists per build and mode, the texts of the four
// lines, stepping with wrap-around and the lines to redraw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/menu/menu.h"
#include "tests/driver/menu_cp437.h"
#include "tests/driver/menu_fixture.h"

namespace dumpo::menu_test {
namespace {

const BuildProfile& profileOf(BuildKind kind) {
  switch (kind) {
    case BuildKind::Pins24Low:
      return kProfile24L;
    case BuildKind::Pins9:
      return kProfile9;
    default:
      return kProfile24H;
  }
}

std::vector<std::string> expected(std::initializer_list<const char*> texts) {
  std::vector<std::string> out;
  for (const char* t : texts) out.push_back(cp437(t));
  return out;
}

std::vector<std::string> actual(BuildKind kind, uint8_t mode) {
  std::vector<std::string> out;
  for (std::string_view t : sizeList(kind, mode)) out.emplace_back(t);
  return out;
}

// ---- size lists -------------------------------------------------------------

struct SizeListCase {
  BuildKind kind;
  std::vector<uint8_t> modes;
  std::vector<std::string> texts;
};

const std::vector<std::string> kNotPossibleList = expected({"    NICHT MÖGLICH    "});

TEST(MenuSizeLists, EachBuildOffersTheSizesOfItsGraphicPrints) {
  const auto cga24 = expected({" 20,3∙16,9 cm²  1,11 ", " 15,1∙11,3 cm²  1,00 ",
                               " 20,3∙27,1 cm²  1,00 ", " 13,5∙18,1 cm²  1,00 "});
  const auto herc24 = expected({" 20,3∙14,7 cm²  0,97 ", " 19,6∙14,7 cm²  1,00 ",
                                " 13,1∙ 9,8 cm²  1,00 ", " 15,2∙20,3 cm²  1,00 "});
  const std::vector<SizeListCase> cases = {
      {BuildKind::Pins24High, {0, 1, 2, 3, 7}, kNotPossibleList},
      {BuildKind::Pins24Low, {0, 1, 2, 3, 7}, kNotPossibleList},
      {BuildKind::Pins9, {0, 1, 2, 3, 7}, kNotPossibleList},
      {BuildKind::Pins24High, {4, 5, 6, 0x0D, 0x0E}, cga24},
      {BuildKind::Pins24High, {0x0F}, expected({" 19,7∙14,8 cm²  1,00 ", " 13,5∙ 9,9 cm²  0,97 ",
                                                " 19,8∙27,1 cm²  1,03 ", " 13,6∙18,1 cm²  1,00 "})},
      {BuildKind::Pins24High, {0x10}, expected({" 19,7∙14,8 cm²  1,00 ", " 19,8∙27,1 cm²  1,03 ",
                                                " 20,3∙27,1 cm²  1,00 ", " 13,6∙18,1 cm²  1,00 "})},
      {BuildKind::Pins24High, {0x11, 0x12}, herc24},
      {BuildKind::Pins24Low, {4, 5, 6, 0x0D}, cga24},
      {BuildKind::Pins24Low, {0x0E}, expected({" 15,1∙11,3 cm²  1,00 ", " 20,3∙27,1 cm²  1,00 ",
                                               " 13,5∙18,1 cm²  1,00 "})},
      {BuildKind::Pins24Low, {0x0F}, expected({" 20,3∙14,8 cm²  0,97 ", " 13,5∙ 9,9 cm²  0,97 ",
                                               " 19,8∙27,1 cm²  1,03 ", " 13,6∙18,1 cm²  1,00 "})},
      {BuildKind::Pins24Low, {0x10}, expected({" 19,8∙27,1 cm²  1,03 ", " 20,3∙27,1 cm²  1,00 ",
                                               " 13,6∙18,1 cm²  1,00 "})},
      {BuildKind::Pins24Low, {0x11, 0x12}, herc24},
      {BuildKind::Pins9, {4, 5, 6, 0x0D, 0x0E}, expected({" 20,3∙14,1 cm² 1:0,9 ", " 18,1∙14,1 cm² 1:1,0 ",
                                                          " 16,9∙22,6 cm² 1:1,0 "})},
      {BuildKind::Pins9, {0x0F}, expected({" 20,3∙12,3 cm² 1:0,8 ", " 18,1∙12,3 cm² 1:0,9 ",
                                           " 19,8∙22,6 cm² 1:0,9 ", " 14,8∙22,6 cm² 1:1,1 "})},
      {BuildKind::Pins9, {0x10}, expected({" 19,8∙22,6 cm² 1:0,9 ", " 14,8∙22,6 cm² 1:1,1 "})},
      {BuildKind::Pins9, {0x11, 0x12}, expected({" 20,3∙12,3 cm² 1:0,8 ", " 15,2∙12,3 cm² 1:1,1 ",
                                                 " 19,6∙25,4 cm² 1:1,0 "})},
      {BuildKind::Pins24High, {8, 9, 0x0A, 0x0B, 0x0C, 0x13, 0xFF}, {}},
      {BuildKind::Pins9, {8, 0x0C, 0x13}, {}},
  };
  for (const SizeListCase& c : cases) {
    for (uint8_t mode : c.modes) {
      EXPECT_EQ(actual(c.kind, mode), c.texts) << "build " << profileOf(c.kind).name << " mode " << int(mode);
    }
  }
}

TEST(MenuSizeLists, LoadingAListStartsAtTheFirstSize) {
  struct Case {
    BuildKind kind;
    uint8_t mode;
    uint8_t lastSizeChoice;
  };
  const Case cases[] = {
      {BuildKind::Pins24High, 3, 0},    {BuildKind::Pins24High, 4, 3}, {BuildKind::Pins24Low, 0x0E, 2},
      {BuildKind::Pins24Low, 0x10, 2},  {BuildKind::Pins9, 0x10, 1},   {BuildKind::Pins9, 0x11, 2},
      {BuildKind::Pins9, 7, 0},
  };
  for (const Case& c : cases) {
    MenuMachine pc(profileOf(c.kind));
    pc.ctx.set(dv::mode, c.mode);
    pc.ctx.set(dv::sizeChoice, 2);
    pc.ctx.set(dv::lastSizeChoice, 9);
    loadSizeList(pc.ctx);
    EXPECT_EQ(pc.ctx.get(dv::lastSizeChoice), c.lastSizeChoice) << int(c.mode);
    EXPECT_EQ(pc.ctx.get(dv::sizeChoice), 0) << int(c.mode);
  }
}

// ---- line texts -----------------------------------------------------------

struct Settings {
  uint8_t printMode, typeface, sizeChoice, colourPrint, background;
};

void apply(const DriverContext& ctx, Settings s) {
  ctx.set(dv::printMode, s.printMode);
  ctx.set(dv::typeface, s.typeface);
  ctx.set(dv::sizeChoice, s.sizeChoice);
  ctx.set(dv::colourPrint, s.colourPrint);
  ctx.set(dv::background, s.background);
}

std::vector<std::string> lines(const DriverContext& ctx) {
  std::vector<std::string> out;
  for (int line = 1; line <= 4; ++line) out.emplace_back(lineText(ctx, line));
  return out;
}

TEST(MenuLineTexts, ShowTheCurrentSettingsInEachBuild) {
  struct Case {
    BuildKind kind;
    uint8_t mode;
    Settings settings;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {BuildKind::Pins24High, 3, {2, 0, 0, 1, 0},
       expected({"     Text 12 CPI     ", "        Draft        ", "       farbig        ", "  ohne Hintergrund   "})},
      {BuildKind::Pins24High, 3, {0, 5, 0, 0, 1},
       expected({"       Graphik       ", "    NICHT MÖGLICH    ", "    schwarz-weiß     ", "   mit Hintergrund   "})},
      {BuildKind::Pins24High, 4, {0, 5, 3, 1, 0},
       expected({"       Graphik       ", " 13,5∙18,1 cm²  1,00 ", "       farbig        ", "  ohne Hintergrund   "})},
      {BuildKind::Pins24High, 4, {3, 11, 3, 1, 0},
       expected({"     Text 15 CPI     ", "    Script kursiv    ", "       farbig        ", "  ohne Hintergrund   "})},
      {BuildKind::Pins24Low, 0x10, {0, 0, 0, 1, 0},
       expected({"       Graphik       ", " 19,8∙27,1 cm²  1,03 ", "       farbig        ", "  ohne Hintergrund   "})},
      {BuildKind::Pins9, 0x0F, {3, 5, 0, 1, 1},
       expected({"     Text 17 CPI     ", "  Sans Serif kursiv  ", "       farbig        ", "   mit Hintergrund   "})},
      {BuildKind::Pins9, 0x0F, {4, 1, 1, 1, 1},
       expected({"     Text 20 CPI     ", "    Draft kursiv     ", "       farbig        ", "   mit Hintergrund   "})},
      {BuildKind::Pins9, 0x11, {0, 1, 2, 1, 1},
       expected({"       Graphik       ", " 19,6∙25,4 cm² 1:1,0 ", "       farbig        ", "   mit Hintergrund   "})},
  };
  for (const Case& c : cases) {
    MenuMachine pc(profileOf(c.kind));
    pc.ctx.set(dv::mode, c.mode);
    loadSizeList(pc.ctx);
    apply(pc.ctx, c.settings);
    EXPECT_EQ(lines(pc.ctx), c.lines) << profileOf(c.kind).name << " mode " << int(c.mode);
  }
}

TEST(MenuLineTexts, EveryValueTextIsTwentyOneCharactersWithBlanksAround) {
  for (BuildKind kind : {BuildKind::Pins24High, BuildKind::Pins24Low, BuildKind::Pins9}) {
    const BuildProfile& profile = profileOf(kind);
    MenuMachine pc(profile);
    std::vector<std::string_view> texts;
    for (uint8_t mode : std::initializer_list<uint8_t>{0, 4, 6, 0x0D, 0x0E, 0x0F, 0x10, 0x11}) {
      for (std::string_view t : sizeList(kind, mode)) texts.push_back(t);
    }
    for (uint8_t v = 0; v <= profile.lastPrintMode; ++v) {
      pc.ctx.set(dv::printMode, v);
      texts.push_back(lineText(pc.ctx, 1));
    }
    pc.ctx.set(dv::printMode, 1);
    for (uint8_t v = 0; v <= profile.lastTypeface; ++v) {
      pc.ctx.set(dv::typeface, v);
      texts.push_back(lineText(pc.ctx, 2));
    }
    for (std::string_view t : texts) {
      EXPECT_EQ(t.size(), 21u) << "[" << t << "]";
      EXPECT_EQ(t.front(), ' ');
      EXPECT_EQ(t.back(), ' ');
    }
  }
}

TEST(MenuLineTexts, AValueOutsideItsListShowsBlanks) {
  MenuMachine pc;
  pc.ctx.set(dv::mode, 4);
  loadSizeList(pc.ctx);
  apply(pc.ctx, {0, 0, 7, 2, 9});
  EXPECT_EQ(lineText(pc.ctx, 2), std::string(21, ' '));
  EXPECT_EQ(lineText(pc.ctx, 3), std::string(21, ' '));
  EXPECT_EQ(lineText(pc.ctx, 4), std::string(21, ' '));
  pc.ctx.set(dv::printMode, 6);
  EXPECT_EQ(lineText(pc.ctx, 1), std::string(21, ' '));
}

// ---- stepping ---------------------------------------------------------------

// Steps line `line` `count` times by `step` from `from` and returns the
// text of line `shown` after each step.
std::vector<std::string> stepTexts(BuildKind kind, uint8_t mode, Settings from, int line, int step, int count,
                                   int shown) {
  MenuMachine pc(profileOf(kind));
  pc.ctx.set(dv::mode, mode);
  loadSizeList(pc.ctx);
  apply(pc.ctx, from);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    stepValue(pc.ctx, line, step);
    out.emplace_back(lineText(pc.ctx, shown));
  }
  return out;
}

TEST(MenuStepping, EveryLineWrapsInBothDirections) {
  struct Case {
    const char* what;
    BuildKind kind;
    uint8_t mode;
    Settings from;
    int line, step, count;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"print mode forward, 24-pin", BuildKind::Pins24High, 3, {3, 0, 0, 1, 0}, 1, +1, 4,
       expected({"     Text 17 CPI     ", "     Text 20 CPI     ", "       Graphik       ", "     Text 10 CPI     "})},
      {"print mode back, 24-pin", BuildKind::Pins24Low, 3, {1, 0, 0, 1, 0}, 1, -1, 3,
       expected({"       Graphik       ", "     Text 20 CPI     ", "     Text 17 CPI     "})},
      {"print mode back, 9-pin", BuildKind::Pins9, 3, {0, 0, 0, 1, 0}, 1, -1, 2,
       expected({"     Text 20 CPI     ", "     Text 17 CPI     "})},
      {"print mode forward, 9-pin", BuildKind::Pins9, 3, {3, 0, 0, 1, 0}, 1, +1, 2,
       expected({"     Text 20 CPI     ", "       Graphik       "})},
      {"typeface forward, 24-pin", BuildKind::Pins24High, 3, {1, 10, 0, 1, 0}, 2, +1, 2,
       expected({"    Script kursiv    ", "        Draft        "})},
      {"typeface back, 24-pin", BuildKind::Pins24High, 3, {1, 0, 0, 1, 0}, 2, -1, 1,
       expected({"    Script kursiv    "})},
      {"typeface forward, 9-pin", BuildKind::Pins9, 3, {1, 4, 0, 1, 0}, 2, +1, 2,
       expected({"  Sans Serif kursiv  ", "        Draft        "})},
      {"typeface back, 9-pin", BuildKind::Pins9, 3, {2, 0, 0, 1, 0}, 2, -1, 1,
       expected({"  Sans Serif kursiv  "})},
      {"size forward", BuildKind::Pins24High, 6, {0, 0, 2, 1, 0}, 2, +1, 2,
       expected({" 13,5∙18,1 cm²  1,00 ", " 20,3∙16,9 cm²  1,11 "})},
      {"size back, 24L mode 0Eh", BuildKind::Pins24Low, 0x0E, {0, 0, 0, 1, 0}, 2, -1, 1,
       expected({" 13,5∙18,1 cm²  1,00 "})},
      {"size back, 9-pin mode 10h", BuildKind::Pins9, 0x10, {0, 0, 0, 1, 0}, 2, -1, 2,
       expected({" 14,8∙22,6 cm² 1:1,1 ", " 19,8∙22,6 cm² 1:0,9 "})},
      {"size of a text screen stays", BuildKind::Pins24High, 7, {0, 0, 0, 1, 0}, 2, +1, 2,
       expected({"    NICHT MÖGLICH    ", "    NICHT MÖGLICH    "})},
      {"size of a text screen stays back", BuildKind::Pins9, 0, {0, 0, 0, 1, 0}, 2, -1, 1,
       expected({"    NICHT MÖGLICH    "})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stepTexts(c.kind, c.mode, c.from, c.line, c.step, c.count, c.line), c.texts) << c.what;
  }
}

TEST(MenuStepping, ColourAndBackgroundToggleWhateverTheDirection) {
  for (int step : {+1, -1}) {
    EXPECT_EQ(stepTexts(BuildKind::Pins24High, 3, {2, 0, 0, 1, 0}, 3, step, 2, 3),
              expected({"    schwarz-weiß     ", "       farbig        "}));
    EXPECT_EQ(stepTexts(BuildKind::Pins9, 3, {2, 0, 0, 1, 0}, 4, step, 2, 4),
              expected({"   mit Hintergrund   ", "  ohne Hintergrund   "}));
  }
}

TEST(MenuStepping, SwitchingPrintKindKeepsTypefaceAndSize) {
  MenuMachine pc;
  pc.ctx.set(dv::mode, 4);
  loadSizeList(pc.ctx);
  apply(pc.ctx, {1, 7, 0, 1, 0});
  stepValue(pc.ctx, 1, -1);  // Graphik
  stepValue(pc.ctx, 2, +1);  // size 1
  stepValue(pc.ctx, 1, +1);  // Text 10 CPI
  EXPECT_EQ(lineText(pc.ctx, 2), cp437("   Courier kursiv    "));
  stepValue(pc.ctx, 1, -1);
  EXPECT_EQ(lineText(pc.ctx, 2), cp437(" 15,1∙11,3 cm²  1,00 "));
  EXPECT_EQ(pc.ctx.get(dv::typeface), 7);
}

TEST(MenuStepping, NamesTheLinesToRedraw) {
  MenuMachine pc;
  pc.ctx.set(dv::mode, 4);
  loadSizeList(pc.ctx);
  struct Case {
    int line;
    std::vector<int> redraw;
  };
  const Case cases[] = {{1, {2, 1}}, {2, {2}}, {3, {3}}, {4, {4}}, {0, {}}, {5, {}}};
  for (const Case& c : cases) {
    for (int step : {+1, -1}) {
      Redraw r = stepValue(pc.ctx, c.line, step);
      std::vector<int> got(r.lines, r.lines + r.count);
      EXPECT_EQ(got, c.redraw) << "line " << c.line;
    }
  }
}

TEST(MenuForcibleModes, AreTheModesTheDriverCanRead) {
  for (unsigned n = 0; n < 0x120; ++n) {
    bool expectedForcible = n <= 7 || (n >= 13 && n <= 18);
    EXPECT_EQ(isForcibleMode(n), expectedForcible) << n;
  }
}

}  // namespace
}  // namespace dumpo::menu_test
