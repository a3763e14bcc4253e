// Interrupt 10h as programs use it.
#include <string>
#include <vector>

#include "platform/guest/bios_data.h"
#include "platform/video/rom_fonts.h"
#include "tests/platform/video_fixture.h"

namespace pc {
namespace {

using test::VideoPc;
using K = AdapterKind;

TEST(VideoBiosSetMode, FillsTheBiosVideoDataForTheModeAndAdapter) {
  struct Case {
    std::string name;
    std::vector<K> adapters;
    uint8_t mode;
    uint8_t columns;
    uint16_t pageSize;
    uint16_t crtcPort;
    uint8_t equipmentBits;
    int charHeight;  // 0: the BIOS leaves 0085h alone (no EGA)
  };
  const Case cases[] = {
      {"mda 7", {K::Mda}, 7, 80, 0x1000, 0x3B4, 0x30, 0},
      {"cga 1", {K::Cga}, 1, 40, 0x0800, 0x3D4, 0x20, 0},
      {"cga 6", {K::Cga}, 6, 80, 0x4000, 0x3D4, 0x20, 0},
      {"ega-color 3", {K::EgaColour}, 3, 80, 0x1000, 0x3D4, 0x20, 8},
      {"ega-64 3", {K::Ega64}, 3, 80, 0x1000, 0x3D4, 0x20, 14},
      {"ega-64 10h", {K::Ega64}, 0x10, 80, 0x8000, 0x3D4, 0x20, 14},
      {"ega-color 0Dh", {K::EgaColour}, 0x0D, 40, 0x2000, 0x3D4, 0x20, 8},
      {"ega-mono 0Fh", {K::EgaMono}, 0x0F, 80, 0x8000, 0x3B4, 0x30, 14},
      {"mda+cga 3", {K::Mda, K::Cga}, 3, 80, 0x1000, 0x3D4, 0x20, 0},
      {"cga+mda 7", {K::Cga, K::Mda}, 7, 80, 0x1000, 0x3B4, 0x30, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc(c.adapters);
    pc::bda::biosData(pc.m).set(pc::guest::byteOf(pc::bda::kCursorPositions, 0), 0x33);  // a cursor left somewhere
    pc.int10(c.mode);
    EXPECT_EQ(pc.bda(bda::kVideoMode), c.mode);
    EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kColumns), c.columns);
    EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kPageSize), c.pageSize);
    EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kPageStart), 0);
    EXPECT_EQ(pc.bda(guest::byteOf(bda::kCursorPositions, 0)), 0);
    EXPECT_EQ(pc.bda(bda::kActivePage), 0);
    EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kCrtcPort), c.crtcPort);
    EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kEquipment) & 0x30, c.equipmentBits);
    if (c.charHeight) {
      EXPECT_EQ(pc.bda(bda::kRowsMinusOne), 24);
      EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kCharHeight), c.charHeight);
    }
    Regs r = pc.int10(0x0F00);
    EXPECT_EQ(r.al(), c.mode);
    EXPECT_EQ(r.ah(), c.columns);
  }
}

TEST(VideoBiosSetMode, ClearsTheScreenUnlessBit7IsSet) {
  VideoPc pc({K::Cga});
  pc.m.write8(0xB8000, 'X');
  pc.int10(0x0083);
  EXPECT_EQ(pc.m.read8(0xB8000), 'X');
  pc.int10(0x0003);
  EXPECT_EQ(pc.m.read16(0xB8000), 0x0720);
  pc.int10(0x0004);
  EXPECT_EQ(pc.m.read8(0xB8000), 0);

  // The EGA BIOS remembers the flag and reports it with the mode.
  VideoPc ega({K::EgaColour});
  ega.int10(0x008E);
  EXPECT_EQ(ega.int10(0x0F00).al(), 0x8E);
  EXPECT_EQ(ega.bda(bda::kVideoMode), 0x0E);
  ega.int10(0x000E);
  EXPECT_EQ(ega.int10(0x0F00).al(), 0x0E);
}

TEST(VideoBiosSetMode, ModesAnAdapterLacksChangeNothing) {
  VideoPc pc({K::Cga});
  for (uint8_t mode : std::initializer_list<uint8_t>{0x0D, 0x10, 0x0F, 0x09}) {
    pc.int10(mode);
    EXPECT_EQ(pc.bda(bda::kVideoMode), 3) << int(mode);
  }
}

TEST(VideoBiosState, FollowsTheBiosDataAreaAProgramRewrote) {
  VideoPc pc({K::Mda, K::Cga});
  pc.int10(0x0003);
  // As the driver does for a forced mode: BIOS data of mode 6, page 2.
  pc::bda::biosData(pc.m).set(pc::bda::kVideoMode, 6);
  pc::bda::biosData(pc.m).set(pc::bda::kColumns, 80);
  pc::bda::biosData(pc.m).set(pc::bda::kActivePage, 2);
  Regs r = pc.int10(0x0F00);
  EXPECT_EQ(r.al(), 6);
  EXPECT_EQ(r.ah(), 80);
  EXPECT_EQ(r.bh(), 2);
  // Cursor of page 1 written directly.
  pc::bda::biosData(pc.m).set(pc::guest::byteOf(pc::bda::kCursorPositions, 2), 17);
  pc::bda::biosData(pc.m).set(pc::guest::byteOf(pc::bda::kCursorPositions, 3), 4);
  r = pc.int10(0x0300, 0x0100);
  EXPECT_EQ(r.dl(), 17);
  EXPECT_EQ(r.dh(), 4);
  // The equipment word switched to the monochrome display: the BIOS
  // writes into the monochrome buffer.
  pc::bda::biosData(pc.m).set(pc::bda::kVideoMode, 7);
  pc::bda::biosData(pc.m).set(pc::bda::kActivePage, 0);
  pc::bda::biosData(pc.m).set(pc::bda::kEquipment, uint16_t(pc::bda::biosData(pc.m).get(pc::bda::kEquipment) | 0x30));
  pc.int10(0x0200, 0, 0, 0x0000);
  pc.int10(0x0941, 0x0070, 1);
  EXPECT_EQ(pc.m.read16(0xB0000), 0x7041);
  EXPECT_EQ(pc.m.read16(0xB8000), 0x0720);
}

// The BIOS reads its data in place and keeps the mode it looked up last:
// a rewritten mode byte or cursor must still count at the next call, with
// the trace's vector watch over the first page as without it.
TEST(VideoBiosState, ReadCharacterFollowsRewrittenBiosDataWithAndWithoutTheVectorWatch) {
  struct NoLines : TraceSink {
    void line(std::string_view) override {}
  } sink;
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "vector watch on" : "no trace");
    VideoPc pc({K::Cga});
    if (watched) pc.m.startTrace(traceBit(TraceCategory::Vector), sink);
    pc.int10(0x0003);
    pc.m.write16(0xB8000 + 2 * (4 * 80 + 17), 0x1E41);
    pc.int10(0x0200, 0, 0, 0x0411);
    EXPECT_EQ(pc.int10(0x0800).ax, 0x1E41);
    // Mode 6 named by the data: a graphics screen, the cell reads as noise.
    pc::bda::biosData(pc.m).set(pc::bda::kVideoMode, 6);
    EXPECT_EQ(pc.int10(0x0800).al(), 0);
    pc::bda::biosData(pc.m).set(pc::bda::kVideoMode, 3);
    EXPECT_EQ(pc.int10(0x0800).ax, 0x1E41);
    // The cursor moved by a program, then the columns halved.
    pc::bda::biosData(pc.m).set(pc::guest::byteOf(pc::bda::kCursorPositions, 0), 0);
    EXPECT_EQ(pc.int10(0x0800).ax, 0x0720);
    pc::bda::biosData(pc.m).set(pc::bda::kColumns, 40);
    pc::bda::biosData(pc.m).set(pc::guest::byteOf(pc::bda::kCursorPositions, 0), 17);
    pc::bda::biosData(pc.m).set(pc::guest::byteOf(pc::bda::kCursorPositions, 1), 8);
    EXPECT_EQ(pc.int10(0x0800).ax, 0x1E41);  // 8 * 40 + 17 is the cell of 4 * 80 + 17
  }
}

TEST(VideoBiosCursorAndPages, SetCursorAndSelectPageProgramTheController) {
  VideoPc pc({K::Cga});
  pc.int10(0x0200, 0x0000, 0, 0x0205);  // row 2, column 5 on page 0
  pc.m.out(0x3D4, 0x0E);
  uint16_t cursor = uint16_t(pc.m.in(0x3D5) << 8);
  pc.m.out(0x3D4, 0x0F);
  cursor = uint16_t(cursor | pc.m.in(0x3D5));
  EXPECT_EQ(cursor, 2 * 80 + 5);

  pc.int10(0x0501);
  EXPECT_EQ(pc.bda(bda::kActivePage), 1);
  EXPECT_EQ(pc::bda::biosData(pc.m).get(pc::bda::kPageStart), 0x1000);
  pc.m.out(0x3D4, 0x0C);
  uint16_t start = uint16_t(pc.m.in(0x3D5) << 8);
  pc.m.out(0x3D4, 0x0D);
  start = uint16_t(start | pc.m.in(0x3D5));
  EXPECT_EQ(start, 0x0800);

  pc.int10(0x0200, 0x0100, 0, 0x0000);
  pc.int10(0x0958, 0x011E, 3);  // three X on page 1
  EXPECT_EQ(pc.m.read16(0xB9000), 0x1E58);
  EXPECT_EQ(pc.m.read16(0xB9004), 0x1E58);
  EXPECT_EQ(pc.m.read16(0xB9006), 0x0720);
  Regs r = pc.int10(0x0800, 0x0100);
  EXPECT_EQ(r.ax, 0x1E58);
}

TEST(VideoBiosTeletype, AdvancesWrapsAndScrollsOnTheLastRow) {
  VideoPc pc({K::Cga});
  pc.int10(0x0200, 0, 0, 0x1700);  // row 23
  for (char ch : std::string("AB\r\nCD\r\n")) pc.int10(uint16_t(0x0E00 | uint8_t(ch)));
  // Row 23 "AB" moved up to 22, row 24 "CD" to 23, cursor on row 24.
  EXPECT_EQ(pc.m.read8(0xB8000 + 22 * 160), 'A');
  EXPECT_EQ(pc.m.read8(0xB8000 + 23 * 160 + 2), 'D');
  EXPECT_EQ(pc.m.read8(0xB8000 + 24 * 160), ' ');
  Regs r = pc.int10(0x0300);
  EXPECT_EQ(r.dh(), 24);
  EXPECT_EQ(r.dl(), 0);
  pc.int10(0x0200, 0, 0, 0x004F);  // last column
  pc.int10(0x0E5A);
  r = pc.int10(0x0300);
  EXPECT_EQ(r.dh(), 1);
  EXPECT_EQ(r.dl(), 0);
}

TEST(VideoBiosScroll, MovesTheWindowAndFillsWithTheAttribute) {
  VideoPc pc({K::Cga});
  pc.m.write8(0xB8000 + 1 * 160 + 2, 'Q');
  pc.int10(0x0601, 0x4E00, 0x0001, 0x0405);  // rows 0-4, columns 1-5 up by one
  EXPECT_EQ(pc.m.read8(0xB8000 + 2), 'Q');
  EXPECT_EQ(pc.m.read16(0xB8000 + 4 * 160 + 2), 0x4E20);
  EXPECT_EQ(pc.m.read16(0xB8000 + 4 * 160 + 12), 0x0720);  // column 6 untouched
}

// ---- characters on graphics screens ------------------------------------------

// Paints the glyph rows of `ch` at a cell with pixel writes, as a program
// drawing its own characters would.
void paintByPixels(VideoPc& pc, int col, int row, const uint8_t* rows, int height, uint8_t colour) {
  for (int r = 0; r < height; ++r) {
    for (int i = 0; i < 8; ++i) {
      if (rows[r] & (0x80 >> i)) pc.int10(uint16_t(0x0C00 | colour), 0, uint16_t(col * 8 + i), uint16_t(row * height + r));
    }
  }
}

TEST(VideoBiosGraphicsText, ReadCharacterRecognisesTheGlyphInTheCell) {
  struct Case {
    std::string name;
    K adapter;
    uint8_t mode;
    uint8_t ch;
    int height;
    uint8_t expected;
  };
  const Case cases[] = {
      {"cga 4 A", K::Cga, 4, 'A', 8, 'A'},
      {"cga 6 z", K::Cga, 6, 'z', 8, 'z'},
      {"cga 6 C9h without a table", K::Cga, 6, 0xC9, 8, 0},
      {"ega 0Eh C9h", K::EgaColour, 0x0E, 0xC9, 8, 0xC9},
      {"ega 0Dh A", K::EgaColour, 0x0D, 'A', 8, 'A'},
      {"ega 10h DBh", K::Ega64, 0x10, 0xDB, 14, 0xDB},
      {"ega mono 0Fh g", K::EgaMono, 0x0F, 'g', 14, 'g'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc({c.adapter});
    pc.int10(c.mode);
    const uint8_t* glyph = c.height == 14 ? &kRomFont8x14[c.ch * 14u] : &kRomFont8x8[c.ch * 8u];
    paintByPixels(pc, 3, 2, glyph, c.height, 1);
    pc.int10(0x0200, 0, 0, 0x0203);
    EXPECT_EQ(pc.int10(0x0800).al(), c.expected);
    pc.int10(0x0200, 0, 0, 0x0204);
    EXPECT_EQ(pc.int10(0x0800).al(), 0);  // a blank cell matches character 0
  }
}

TEST(VideoBiosGraphicsText, UpperHalfInCgaModesComesFromTheTableAtVector1Fh) {
  VideoPc pc({K::Cga});
  pc.int10(0x0004);
  // A table of 128 glyphs in RAM; entry 49h (C9h) gets the ROM's C9h shape.
  const uint16_t seg = 0x2000;
  for (int i = 0; i < 8; ++i) pc.m.write8(seg, uint16_t(0x49 * 8 + i), kRomFont8x8[0xC9 * 8u + size_t(i)]);
  pc.m.setVector(0x1F, FarPtr{0, seg});
  pc.int10(0x0200, 0, 0, 0x0000);
  pc.int10(0x09C9, 0x0003, 1);  // painted through the table
  EXPECT_EQ(pc.int10(0x0D00, 0, 2, 1).al(), kRomFont8x8[0xC9 * 8 + 1] & 0x20 ? 3 : 0);
  EXPECT_EQ(pc.int10(0x0800).al(), 0xC9);
}

TEST(VideoBiosGraphicsText, NoiseInACellReadsAsCharacterZero) {
  VideoPc pc({K::Cga});
  pc.int10(0x0006);
  pc.int10(0x0C01, 0, 3, 3);
  pc.int10(0x0C01, 0, 4, 6);
  EXPECT_EQ(pc.int10(0x0800).al(), 0);
}

TEST(VideoBiosGraphicsText, WriteCharacterPaintsTheGlyphAndXorsWithBit7) {
  VideoPc pc({K::Cga});
  pc.int10(0x0004);
  pc.int10(0x0200, 0, 0, 0x0102);
  pc.int10(0x0941, 0x0002, 2);  // "AA" in colour 2 from column 2, row 1
  for (int col : {2, 3}) {
    for (size_t r = 0; r < 8; ++r) {
      for (int i = 0; i < 8; ++i) {
        uint8_t want = (kRomFont8x8['A' * 8 + r] & (0x80 >> i)) ? 2 : 0;
        ASSERT_EQ(pc.int10(0x0D00, 0, uint16_t(col * 8 + i), uint16_t(8 + r)).al(), want) << col << " " << r << " " << i;
      }
    }
  }
  pc.int10(0x0200, 0, 0, 0x0102);
  EXPECT_EQ(pc.int10(0x0800).al(), 'A');
  pc.int10(0x0941, 0x0082, 1);  // the same glyph XORed away
  EXPECT_EQ(pc.int10(0x0800).al(), 0);
}

// ---- EGA ---------------------------------------------------------------------------

TEST(VideoBiosEga, InformationFunctionReportsDisplayMemoryAndSwitches) {
  struct Case {
    K adapter;
    int kb;
    uint8_t bh, bl, cl, info87;
  };
  const Case cases[] = {
      {K::EgaMono, 64, 1, 0, 0x0B, 0x02},
      {K::EgaColour, 128, 0, 1, 0x08, 0x20},
      {K::Ega64, 256, 0, 3, 0x09, 0x60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.adapter));
    VideoPc pc({c.adapter}, c.kb);
    Regs r = pc.int10(0x1200, 0x0010);
    EXPECT_EQ(r.bh(), c.bh);
    EXPECT_EQ(r.bl(), c.bl);
    EXPECT_EQ(r.cl(), c.cl);
    EXPECT_EQ(pc.bda(bda::kEgaInfo), c.info87);
    EXPECT_EQ(pc.bda(bda::kEgaSwitches) & 0x0F, c.cl);
  }
  VideoPc noEga({K::Cga});
  EXPECT_EQ(noEga.int10(0x1200, 0x0010).bl(), 0x10);  // no EGA BIOS answers
}

TEST(VideoBiosEga, InactiveEgaIsFlaggedInTheInformationByte) {
  VideoPc pc({K::Mda, K::EgaColour});
  EXPECT_EQ(pc.bda(bda::kEgaInfo) & 0x08, 0x08);
  pc.int10(0x0003);
  EXPECT_EQ(pc.bda(bda::kEgaInfo) & 0x08, 0);
}

TEST(VideoBiosEga, PowerOnTables) {
  VideoPc pc({K::Ega64}, 256, true);
  EXPECT_TRUE(pc.m.vector(0x1F).isNull());
  FarPtr font = pc.m.vector(0x43);
  EXPECT_EQ(font.segment, 0xC000);
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(pc.m.read8(font.segment, uint16_t(font.offset + 'A' * 14 + i)), kRomFont8x14['A' * 14 + i]);
  FarPtr table = pc::bda::biosData(pc.m).get(pc::bda::kEgaSavePointer);
  EXPECT_EQ(table.segment, 0xC000);
  EXPECT_EQ(pc.m.readFar(table.segment, uint16_t(table.offset + 4)), (FarPtr{0, 0x0060}));

  VideoPc without({K::EgaColour});
  table = pc::bda::biosData(without.m).get(pc::bda::kEgaSavePointer);
  EXPECT_TRUE(without.m.readFar(table.segment, uint16_t(table.offset + 4)).isNull());
}

TEST(VideoBiosEga, PaletteRegistersAreRecordedInTheSaveAreaInForce) {
  {
    VideoPc pc({K::Ega64}, 256, true);
    pc.int10(0x0010);
    EXPECT_EQ(pc.m.read8(0x0060, 6), 0x14);  // the mode's default palette
    pc.int10(0x1000, 0x2A05);
    EXPECT_EQ(pc.m.read8(0x0060, 5), 0x2A);
  }
  {
    // No save area of the BIOS's own; a program installs a table with one.
    VideoPc pc({K::EgaColour});
    pc.int10(0x1000, 0x2A05);
    EXPECT_EQ(pc.m.read8(0x0060, 5), 0);
    const uint16_t seg = 0x3000;
    pc.m.writeFar(seg, 0, FarPtr{});
    pc.m.writeFar(seg, 4, FarPtr{0x0100, seg});
    pc::bda::biosData(pc.m).set(pc::bda::kEgaSavePointer, FarPtr{0, seg});
    pc.int10(0x1000, 0x3F02);
    pc.int10(0x1001, 0x0900);
    EXPECT_EQ(pc.m.read8(seg, 0x0102), 0x3F);
    EXPECT_EQ(pc.m.read8(seg, 0x0105), 0x2A);
    EXPECT_EQ(pc.m.read8(seg, 0x0110), 0x09);  // overscan
  }
}

}  // namespace
}  // namespace pc
