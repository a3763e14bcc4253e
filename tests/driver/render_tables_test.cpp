// The graphic tables of each build: the job's parameter table and the
// blocks behind it, the 9-pin dispatch table, and the printed size of
// every block and routine against the size text the menu shows for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "driver/menu/menu.h"
#include "driver/render/graphic_params.h"
#include "driver/render/page.h"
#include "driver/render/render.h"
#include "driver/render/routine9.h"
#include "driver/render/stretch.h"
#include "tests/driver/render_fixture.h"

namespace dumpo::render_test {
namespace {

constexpr uint8_t kModes = 0x13;

bool textOrUnprintable(uint8_t mode) { return mode <= 3 || mode == 7 || (mode >= 8 && mode <= 0x0C); }

uint16_t tableEntry(const DriverContext& ctx, uint8_t mode, uint8_t size) {
  return ctx.data.wordAt(uint16_t(dv::graphicParamTable.offset + 2 * (4 * mode + size)));
}

// ---- the job's tables ------------------------------------------------------

TEST(GraphicTables, ParameterTableHoldsTheBlocksOfEachBuild) {
  for (const BuildProfile* p : {&kProfile24H, &kProfile24L}) {
    RenderFixture f(*p);
    std::set<uint16_t> offsets;
    for (uint8_t mode = 0; mode < kModes; ++mode) {
      for (uint8_t size = 0; size < 4; ++size) {
        const GraphicParams* block = graphicBlock(p->kind, mode, size);
        uint16_t entry = tableEntry(f.ctx, mode, size);
        bool lowLeftOut = p->kind == BuildKind::Pins24Low && size == 3 && (mode == 0x0E || mode == 0x10);
        bool empty = textOrUnprintable(mode) || lowLeftOut;
        SCOPED_TRACE(std::string(p->name) + " mode " + std::to_string(mode) + " size " + std::to_string(size));
        ASSERT_EQ(entry == 0, empty);
        ASSERT_EQ(block == nullptr, empty);
        if (empty) continue;
        offsets.insert(entry);
        EXPECT_EQ(readGraphicParams(f.ctx, entry), *block);
        EXPECT_GE(entry, dv::graphicParamBlocks.offset);
        EXPECT_LE(entry + kGraphicParamsSize, dv::graphicParamBlocks.offset + dv::graphicParamBlocks.size);
        // The band line fits the build's buffers.
        uint32_t line = block->direction > 0 ? block->width : block->height;
        uint32_t bytes =
            uint32_t(block->dotColumns) * block->columnRepeat * line * uint32_t(bytesPerColumn(block->density));
        EXPECT_LE(bytes, p->bandBufferBytes);
        EXPECT_EQ(block->bandMode, 1);
      }
    }
    // Modes 4 and 5, 11h and 12h share their blocks.
    for (uint8_t size = 0; size < 4; ++size) {
      EXPECT_EQ(tableEntry(f.ctx, 4, size), tableEntry(f.ctx, 5, size));
      EXPECT_EQ(tableEntry(f.ctx, 0x11, size), tableEntry(f.ctx, 0x12, size));
    }
    EXPECT_EQ(offsets.size(), p->kind == BuildKind::Pins24High ? 28u : 26u);
  }
}

TEST(GraphicTables, LowBuildReplacesOnlyTheBlocksTooLargeForItsBuffers) {
  for (uint8_t mode = 0; mode < kModes; ++mode) {
    for (uint8_t size = 0; size < 4; ++size) {
      const GraphicParams* high = graphicBlock(BuildKind::Pins24High, mode, size);
      if (!high) continue;
      uint32_t line = high->direction > 0 ? high->width : high->height;
      uint32_t bytes = uint32_t(high->dotColumns) * high->columnRepeat * line * uint32_t(bytesPerColumn(high->density));
      bool tooLarge = size == 0 && (mode == 0x0E || mode == 0x0F || mode == 0x10);
      EXPECT_EQ(bytes > 2400, tooLarge) << "mode " << int(mode) << " size " << int(size);
      if (mode != 0x0E && mode != 0x10 && !tooLarge) {
        EXPECT_EQ(*graphicBlock(BuildKind::Pins24Low, mode, size), *high);
      }
    }
  }
  // 0Eh and 10h drop the large size and move the others up.
  for (uint8_t mode : std::initializer_list<uint8_t>{0x0E, 0x10}) {
    for (uint8_t size = 0; size < 3; ++size) {
      EXPECT_EQ(*graphicBlock(BuildKind::Pins24Low, mode, size), *graphicBlock(BuildKind::Pins24High, mode, uint8_t(size + 1)));
    }
  }
}

TEST(GraphicTables, NinePinDispatchTableMarksTheSizesItLacks) {
  RenderFixture f(kProfile9);
  const std::map<uint8_t, int> sizes{{4, 3}, {5, 3}, {6, 3}, {0x0D, 3}, {0x0E, 3}, {0x0F, 4}, {0x10, 2}, {0x11, 3}, {0x12, 3}};
  std::set<uint8_t> routines;
  for (uint8_t mode = 0; mode < kModes; ++mode) {
    for (uint8_t size = 0; size < 4; ++size) {
      uint8_t entry = f.ctx.data.byteAt(dv::dispatchTable9, uint16_t(5 * mode + 1 + size));
      auto it = sizes.find(mode);
      if (mode >= 8 && mode <= 0x0C) {
        EXPECT_EQ(entry, kRoutineReturn) << int(mode);
      } else if (it == sizes.end() || size >= it->second) {
        EXPECT_EQ(entry, kRoutineNotPossible) << int(mode) << " " << int(size);
      } else {
        ASSERT_NE(graphicRoutine9(entry), nullptr) << int(mode) << " " << int(size);
        routines.insert(entry);
      }
    }
  }
  EXPECT_EQ(routines.size(), routineCount9());
}

// ---- printed sizes against the menu's size texts -------------------------

constexpr double kCm = 2.54;

double dotsPerInch(uint8_t density) { return printableColumns(density, false) / 8.0; }

// "20,3" with a decimal comma, right-aligned in `width`.
std::string decimal(double v, int width, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  std::string s(buf);
  for (char& c : s) {
    if (c == '.') c = ',';
  }
  return s;
}

double aspect(double widthCm, double heightCm, bool upright) {
  return (heightCm / widthCm) / (upright ? 3.0 / 4.0 : 4.0 / 3.0);
}

// The size text says the nominal scale of a stretch period (640 columns
// stretched 10 for 9 are 711.1), not the whole columns it sends.
double nominalColumns(const GraphicParams& p) {
  uint32_t line = p.direction > 0 ? p.width : p.height;
  double k = double(p.dotColumns) * p.columnRepeat * line;
  double period = p.stretchRunA + p.stretchRunB;
  double sent = (p.stretchExtraA + 1.0) * p.stretchRunA + (p.stretchExtraB + 1.0) * p.stretchRunB;
  return k * sent / period;
}

std::string sizeText24(const GraphicParams& p) {
  bool upright = p.direction > 0;
  double width = nominalColumns(p) / dotsPerInch(p.density) * kCm;
  uint32_t lines = upright ? p.height : p.width;
  double rowAdvance = p.rowCopies * (p.dotRows + p.copyGap) - p.copyGap + p.rowGap;
  double height = lines * rowAdvance / (bytesPerColumn(p.density) == 3 ? 180.0 : 60.0) * kCm;
  return " " + decimal(width, 4, 1) + "\xF9" + decimal(height, 4, 1) + " cm\xFD  " +
         decimal(aspect(width, height, upright), 4, 2) + " ";
}

std::string sizeText9(const GraphicRoutine9& r) {
  bool upright = r.direction > 0;
  double width = r.printedColumns / (printableColumns(r.density, true) / 8.0) * kCm;
  uint32_t lines = upright ? r.height : r.width;
  double height = lines * r.dotRows / 72.0 * kCm;
  return " " + decimal(width, 4, 1) + "\xF9" + decimal(height, 4, 1) + " cm\xFD 1:" +
         decimal(aspect(width, height, upright), 3, 1) + " ";
}

TEST(GraphicSizes, EveryBlockPrintsTheSizeItsMenuTextSays) {
  for (BuildKind kind : {BuildKind::Pins24High, BuildKind::Pins24Low}) {
    for (uint8_t mode = 4; mode < kModes; ++mode) {
      if (textOrUnprintable(mode)) continue;
      auto texts = sizeList(kind, mode);
      size_t blocks = 0;
      for (uint8_t size = 0; size < 4; ++size) {
        const GraphicParams* p = graphicBlock(kind, mode, size);
        if (!p) continue;
        ++blocks;
        ASSERT_LT(size, texts.size());
        EXPECT_EQ(sizeText24(*p), std::string(texts[size]))
            << "build " << int(kind) << " mode " << int(mode) << " size " << int(size);
      }
      EXPECT_EQ(blocks, texts.size()) << "mode " << int(mode);
    }
  }
}

TEST(GraphicSizes, EveryNinePinRoutinePrintsTheSizeItsMenuTextSays) {
  for (uint8_t mode = 4; mode < kModes; ++mode) {
    if (textOrUnprintable(mode)) continue;
    auto texts = sizeList(BuildKind::Pins9, mode);
    size_t routines = 0;
    for (uint8_t size = 0; size < 4; ++size) {
      const GraphicRoutine9* r = graphicRoutine9(routineNumber9(mode, size));
      if (!r) continue;
      ++routines;
      ASSERT_LT(size, texts.size());
      EXPECT_EQ(sizeText9(*r), std::string(texts[size])) << "mode " << int(mode) << " size " << int(size);
      // One or two printer columns for every pixel of the line.
      uint32_t line = r->direction > 0 ? r->width : r->height;
      EXPECT_EQ(line * r->dotColumns, r->printedColumns);
    }
    EXPECT_EQ(routines, texts.size()) << "mode " << int(mode);
  }
}

// ---- stretching ------------------------------------------------------------

TEST(Stretch, CountsTheColumnsSent) {
  struct Case {
    StretchRuns runs;
    uint32_t columns;
    uint32_t sent;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, 640, 640}, {{1, 0, 0, 0}, 1, 1},     {{33, 1, 2, 2}, 700, 1440}, {{9, 2, 1, 3}, 348, 1078},
      {{8, 0, 1, 1}, 640, 711}, {{8, 0, 1, 1}, 10, 11},   {{8, 0, 1, 1}, 0, 0},       {{33, 1, 2, 2}, 0, 0},
      {{10, 0, 1, 1}, 1280, 1396}, {{0, 0, 0, 0}, 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stretchedCount(c.runs, c.columns), c.sent)
        << c.runs.runA << "," << c.runs.extraA << "," << c.runs.runB << "," << c.runs.extraB << " on " << c.columns;
  }
}

}  // namespace
}  // namespace dumpo::render_test
