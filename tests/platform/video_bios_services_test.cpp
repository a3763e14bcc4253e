// Video BIOS functions 01h (cursor shape), 0Bh (CGA palette) and 13h
// (write string) as programs call them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "platform/guest/bios_data.h"
#include "tests/platform/video_fixture.h"
#include "tests/png_read_back.h"

namespace pc {
namespace {

using test::VideoPc;
using K = AdapterKind;

uint8_t crtcRegister(Machine& m, uint16_t indexPort, uint8_t reg) {
  m.out(indexPort, reg);
  return m.in(uint16_t(indexPort + 1));
}

TEST(VideoBiosCursorShape, IsKeptInTheDataAreaReportedByFunction3AndProgrammed) {
  struct Case {
    const char* name;
    std::vector<K> adapters;
    uint16_t crtcPort;
    uint16_t shape;  // CH start line, CL end line
  } cases[] = {
      {"cga", {K::Cga}, 0x3D4, 0x0607},
      {"mda", {K::Mda}, 0x3B4, 0x0B0C},
      {"ega-64", {K::Ega64}, 0x3D4, 0x0013},
      {"cursor off", {K::Cga}, 0x3D4, 0x2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc(c.adapters);
    pc.int10(0x0100, 0, c.shape);
    EXPECT_EQ(pc.m.read8(bda::kSegment, bda::kCursorShape.offset), c.shape & 0xFF) << "end line";
    EXPECT_EQ(pc.m.read8(bda::kSegment, uint16_t(bda::kCursorShape.offset + 1)), c.shape >> 8) << "start line";
    EXPECT_EQ(pc.int10(0x0300).cx, c.shape);
    EXPECT_EQ(crtcRegister(pc.m, c.crtcPort, 0x0A), c.shape >> 8);
    EXPECT_EQ(crtcRegister(pc.m, c.crtcPort, 0x0B), c.shape & 0xFF);
  }
}

// In mode 4 the palette byte 0040:0066 chooses the background (bits 0-3),
// the intensified colours (bit 4) and palette 0 or 1 (bit 5); the display
// shows the colours it selects.
TEST(VideoBiosCgaPalette, SetsThePaletteByteAndTheDisplayFollows) {
  struct Step {
    const char* name;
    uint16_t bx;  // BH 0: background and intensity, BH 1: palette
    uint8_t paletteByte;
    uint32_t rgb[4];  // pixel values 0..3 as shown
  } steps[] = {
      {"after the mode set", 0xFFFF, 0x30, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
      {"palette 0", 0x0100, 0x10, {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}},
      {"blue background, not intensified", 0x0001, 0x01, {0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500}},
      {"palette 1 keeps the background", 0x0101, 0x21, {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
      {"red background, intensified", 0x0014, 0x34, {0xAA0000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
  };
  VideoPc pc({K::Cga});
  pc.int10(0x0004);
  for (uint16_t value = 1; value < 4; ++value) pc.int10(uint16_t(0x0C00 | value), 0, uint16_t(2 * value), 0);
  auto file = std::filesystem::path(::testing::TempDir()) / "cga_palette.png";
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.bx != 0xFFFF) pc.int10(0x0B00, s.bx);
    EXPECT_EQ(pc.bda(bda::kPaletteByte), s.paletteByte);
    host::writePng(file, pc.video->displayImage());
    DisplayImage image = test::readPngFile(file);
    // Mode 4 dots are two image pixels wide: value v stands at x = 2v.
    for (int v = 0; v < 4; ++v) EXPECT_EQ(image.rgb[size_t(4 * v)], s.rgb[v]) << "value " << v;
  }
  std::filesystem::remove(file);
}

TEST(VideoBiosWriteString, WritesAtTheGivenPlaceWithOrWithoutAttributesAndCursor) {
  struct Case {
    const char* name;
    uint8_t al;
    uint8_t page;
    std::string bytes;  // characters, or character/attribute pairs (AL bit 1)
    uint16_t count;
    std::vector<uint16_t> cells;  // words expected from row 2, column 3 on
    std::vector<uint16_t> nextRow;  // words expected from row 3, column 0 on
    uint16_t cursorAfter;  // DX of function 03h for the page
  } cases[] = {
      {"mode 0: cursor stays", 0, 0, "AB", 2, {0x1E41, 0x1E42, 0x0720}, {}, 0x0000},
      {"mode 1: cursor moves", 1, 0, "AB", 2, {0x1E41, 0x1E42}, {}, 0x0205},
      {"mode 2: own attributes", 2, 0, std::string("A\x4F" "B\x70", 4), 2, {0x4F41, 0x7042}, {}, 0x0000},
      {"mode 3: own attributes, cursor moves", 3, 0, std::string("A\x4F" "B\x70", 4), 2, {0x4F41, 0x7042}, {},
       0x0205},
      {"CR and LF move instead of being written", 1, 0, "A\r\nB", 4, {0x1E41, 0x0720}, {0x1E42}, 0x0301},
      {"a page that is not shown", 1, 1, "AB", 2, {0x1E41, 0x1E42}, {}, 0x0205},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc({K::Cga});
    for (size_t i = 0; i < c.bytes.size(); ++i) pc.m.write8(0x2000, uint16_t(0x100 + i), uint8_t(c.bytes[i]));
    Regs r;
    r.ax = uint16_t(0x1300 | c.al);
    r.bx = uint16_t(c.page << 8 | 0x1E);
    r.cx = c.count;
    r.dx = 0x0203;
    r.es = 0x2000;
    r.bp = 0x100;
    pc.m.intr(0x10, r);
    uint32_t page = 0xB8000 + uint32_t(c.page) * 0x1000;
    for (size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(pc.m.read16(uint32_t(page + (2 * 80 + 3 + i) * 2)), c.cells[i]) << "cell " << i;
    }
    for (size_t i = 0; i < c.nextRow.size(); ++i) {
      EXPECT_EQ(pc.m.read16(uint32_t(page + (3 * 80 + i) * 2)), c.nextRow[i]) << "next row cell " << i;
    }
    EXPECT_EQ(pc.int10(0x0300, uint16_t(c.page << 8)).dx, c.cursorAfter);
    EXPECT_EQ(pc.bda(bda::kActivePage), 0) << "the shown page stays";
    if (c.page != 0) {
      EXPECT_EQ(pc.int10(0x0300, 0).dx, 0x0000) << "page 0's cursor is untouched";
      EXPECT_EQ(pc.m.read16(0xB8000 + (2 * 80 + 3) * 2), 0x0720) << "page 0 is untouched";
    }
  }
}

}  // namespace
}  // namespace pc
