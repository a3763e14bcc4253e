// Saving the screen under the menu box and putting it back, in the three
// save kinds: cells through the BIOS, 4-bit and 1-bit pixels.
#include <gtest/gtest.h>

#include <vector>

#include "driver/menu/menu.h"
#include "tests/driver/menu_fixture.h"

namespace dumpo::menu_test {
namespace {

std::vector<uint8_t> memory(pc::Machine& m, uint32_t address, uint32_t size) {
  std::vector<uint8_t> out(size);
  for (uint32_t i = 0; i < size; ++i) out[i] = m.read8(address + i);
  return out;
}

void fillMemory(pc::Machine& m, uint32_t address, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) m.write8(address + i, uint8_t(i * 37 + i / 91));
}

uint8_t savedByte(const MenuMachine& pc, uint16_t index) {
  return pc.ctx.data.byteAt(uint16_t(dv::kWorkBuffer + index));
}

// ---- character cells ---------------------------------------------------

TEST(MenuSaveCells, RestoreGivesBackEveryCellOfTheBoxOnTheCapturedPage) {
  struct Case {
    uint8_t mode, columns, page;
  };
  const Case cases[] = {{0, 40, 0}, {1, 40, 5}, {2, 80, 0}, {3, 80, 3}, {7, 80, 0}};
  for (const Case& c : cases) {
    MenuMachine pc;
    pc.video.fillPattern();
    pc.setScreen(c.mode, c.columns);
    pc.ctx.set(dv::page, c.page);
    const auto before = pc.video.cells();
    saveUnderBox(pc.ctx);
    EXPECT_EQ(pc.video.cells(), before) << "saving changes nothing";
    // Scribble over the box and a margin around it on every page.
    for (int p = 0; p < FakeVideoBios::kPages; ++p) {
      for (int row = 8; row <= 16; ++row) {
        for (int col = 0; col < c.columns; ++col) pc.video.cell(p, col, row) = FakeCell{'#', 0x4F};
      }
    }
    restoreUnderBox(pc.ctx);
    const int left = (c.columns - 23) / 2 + 1;
    for (int p = 0; p < FakeVideoBios::kPages; ++p) {
      for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
          bool inBox = p == c.page && row >= 10 && row <= 15 && col >= left && col < left + 23;
          bool scribbled = row >= 8 && row <= 16 && col < c.columns;
          FakeCell want = inBox || !scribbled ? before[size_t(p)][size_t(row * 80 + col)] : FakeCell{'#', 0x4F};
          ASSERT_EQ(pc.video.cell(p, col, row), want)
              << "mode " << int(c.mode) << " page " << p << " col " << col << " row " << row;
        }
      }
    }
  }
}

TEST(MenuSaveCells, StoresCharacterLowAttributeHighRowByRow) {
  MenuMachine pc;
  pc.setScreen(3);
  pc.video.cell(0, 29, 10) = FakeCell{'Q', 0x1E};  // first cell of the box
  pc.video.cell(0, 51, 10) = FakeCell{'R', 0x2F};  // last cell of its first row
  pc.video.cell(0, 29, 11) = FakeCell{'S', 0x70};  // first cell of the second row
  pc.video.cell(0, 51, 15) = FakeCell{'T', 0x8C};  // last cell of the box
  saveUnderBox(pc.ctx);
  const std::vector<std::pair<uint16_t, uint16_t>> words = {
      {0, 0x1E00 | 'Q'}, {2 * 22, 0x2F00 | 'R'}, {2 * 23, 0x7000 | 'S'}, {2 * 137, 0x8C00 | 'T'}};
  for (auto [offset, word] : words) {
    EXPECT_EQ(pc.ctx.data.wordAt(uint16_t(dv::kWorkBuffer + offset)), word) << offset;
  }
}

// ---- 4-bit pixels through the BIOS -------------------------------------

struct PixelCase {
  uint8_t mode;
  int x0, y0, width, height;  // the saved rectangle
};
const PixelCase kPixelModes[] = {
    {4, 9 * 8, 10 * 8, 184, 48},      {5, 9 * 8, 10 * 8, 184, 48},     {6, 29 * 8, 10 * 8, 184, 48},
    {0x0D, 9 * 8, 10 * 8, 184, 48},   {0x0E, 29 * 8, 10 * 8, 184, 48}, {0x0F, 29 * 8, 10 * 14, 184, 84},
    {0x10, 29 * 8, 10 * 14, 184, 84},
};
uint8_t columnsOf(uint8_t mode) { return mode == 4 || mode == 5 || mode == 0x0D ? 40 : 80; }

TEST(MenuSavePixels4, RestoreGivesBackEveryPixelOfTheBox) {
  for (const PixelCase& c : kPixelModes) {
    MenuMachine pc;
    pc.video.fillPattern();
    pc.setScreen(c.mode, columnsOf(c.mode));
    const std::vector<uint8_t> before = pc.video.pixels();
    saveUnderBox(pc.ctx);
    ASSERT_EQ(pc.video.pixels(), before) << "saving changes nothing, mode " << int(c.mode);
    for (int y = c.y0 - 2; y < c.y0 + c.height + 2; ++y) {
      for (int x = c.x0; x < c.x0 + c.width; ++x) pc.video.pixel(x, y) = 0x0F ^ pc.video.pixel(x, y);
    }
    restoreUnderBox(pc.ctx);
    int wrong = 0;
    for (int y = 0; y < FakeVideoBios::kHeight; ++y) {
      for (int x = 0; x < FakeVideoBios::kWidth; ++x) {
        bool inBox = x >= c.x0 && x < c.x0 + c.width && y >= c.y0 && y < c.y0 + c.height;
        bool flipped = x >= c.x0 && x < c.x0 + c.width && y >= c.y0 - 2 && y < c.y0 + c.height + 2;
        uint8_t was = before[size_t(y * FakeVideoBios::kWidth + x)];
        uint8_t want = inBox || !flipped ? was : uint8_t(0x0F ^ was);
        if (pc.video.pixel(x, y) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "mode " << int(c.mode);
  }
}

TEST(MenuSavePixels4, StoresTwoPixelsPerByteLeftInTheHighHalf) {
  for (const PixelCase& c : kPixelModes) {
    MenuMachine pc;
    pc.setScreen(c.mode, columnsOf(c.mode));
    uint16_t bytesPerRow = uint16_t(c.width / 2);
    pc.video.pixel(c.x0, c.y0) = 0x0A;
    pc.video.pixel(c.x0 + 1, c.y0) = 0x03;
    pc.video.pixel(c.x0 + c.width - 1, c.y0 + 1) = 0x0C;
    pc.video.pixel(c.x0 + c.width - 2, c.y0 + c.height - 1) = 0x15;  // only the low four bits count
    pc.video.pixel(c.x0 + c.width, c.y0) = 0x0F;                    // right of the box
    saveUnderBox(pc.ctx);
    EXPECT_EQ(savedByte(pc, 0), 0xA3) << int(c.mode);
    EXPECT_EQ(savedByte(pc, uint16_t(bytesPerRow - 1)), 0x00) << int(c.mode);
    EXPECT_EQ(savedByte(pc, uint16_t(2 * bytesPerRow - 1)), 0x0C) << int(c.mode);
    EXPECT_EQ(savedByte(pc, uint16_t(c.height * bytesPerRow - 1)), 0x50) << int(c.mode);
  }
}

TEST(MenuSavePixels4, TallerCharactersNeverWritePastTheSaveArea) {
  MenuMachine pc;
  pc.setScreen(0x10);
  pc.ctx.set(dv::cellHeight, 16);  // 96 pixel rows would need 8832 bytes
  pc.ctx.set(dv::boxTop, 9);
  const uint16_t behind = uint16_t(dv::kWorkBuffer + dv::kMenuSaveAreaSize);
  for (uint16_t i = 0; i < 1200; ++i) pc.ctx.data.setByteAt(uint16_t(behind + i), 0x5A);
  pc.video.fillPattern();
  saveUnderBox(pc.ctx);
  for (uint16_t i = 0; i < 1200; ++i) ASSERT_EQ(pc.ctx.data.byteAt(uint16_t(behind + i)), 0x5A) << i;
}

// ---- video memory read directly ---------------------------------------

// A pixel of CGA or Hercules memory, from the adapters' memory layout.
uint8_t directPixel(pc::Machine& m, uint8_t mode, uint8_t page, uint32_t x, uint32_t y) {
  if (mode == 0x11 || mode == 0x12) {
    uint32_t offset = 0x8000u * page + 0x2000u * (y & 3) + 90u * (y >> 2) + (x >> 3);
    return (m.read8(0xB0000 + offset) >> (7 - (x & 7))) & 1;
  }
  uint32_t line = 0x2000u * (y & 1) + 80u * (y >> 1);
  if (mode == 6) return (m.read8(0xB8000 + line + (x >> 3)) >> (7 - (x & 7))) & 1;
  return (m.read8(0xB8000 + line + (x >> 2)) >> (6 - 2 * (x & 3))) & 3;
}

TEST(MenuSaveDirect, CgaAndHerculesMemoryComesBackPixelForPixel) {
  struct Case {
    uint8_t mode, page;
    uint32_t memory, size;
    int x0, y0, width, height, screenWidth, screenHeight;  // restored rectangle
  };
  // Hercules rows are saved in whole bytes: the pixel right of the box
  // is read and written back as well.
  const Case cases[] = {
      {4, 0, 0xB8000, 0x4000, 72, 80, 184, 48, 320, 200},
      {5, 0, 0xB8000, 0x4000, 72, 80, 184, 48, 320, 200},
      {6, 0, 0xB8000, 0x4000, 232, 80, 184, 48, 640, 200},
      {0x11, 0, 0xB0000, 0x10000, 261, 140, 208, 84, 720, 348},
      {0x12, 1, 0xB0000, 0x10000, 261, 140, 208, 84, 720, 348},
  };
  for (const Case& c : cases) {
    MenuMachine pc;
    pc.setScreen(c.mode, columnsOf(c.mode), 25, true);
    pc.ctx.set(dv::page, c.page);
    pc.ctx.set(dv::herculesPage, c.page);
    fillMemory(pc.m, c.memory, c.size);
    const std::vector<uint8_t> before = memory(pc.m, c.memory, c.size);
    std::vector<uint8_t> pixelsBefore;
    for (int y = 0; y < c.screenHeight; ++y) {
      for (int x = 0; x < c.screenWidth; ++x)
        pixelsBefore.push_back(directPixel(pc.m, c.mode, c.page, uint32_t(x), uint32_t(y)));
    }
    saveUnderBox(pc.ctx);
    // Clear the whole video memory: whatever the menu covered must come back.
    for (uint32_t i = 0; i < c.size; ++i) pc.m.write8(c.memory + i, 0);
    restoreUnderBox(pc.ctx);
    int wrong = 0;
    for (int y = 0; y < c.screenHeight; ++y) {
      for (int x = 0; x < c.screenWidth; ++x) {
        bool inBox = x >= c.x0 && x < c.x0 + c.width && y >= c.y0 && y < c.y0 + c.height;
        uint8_t want = inBox ? pixelsBefore[size_t(y * c.screenWidth + x)] : 0;
        if (directPixel(pc.m, c.mode, c.page, uint32_t(x), uint32_t(y)) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "mode " << int(c.mode);
    // With the memory left as it was, a save and restore changes nothing.
    fillMemory(pc.m, c.memory, c.size);
    saveUnderBox(pc.ctx);
    restoreUnderBox(pc.ctx);
    EXPECT_EQ(memory(pc.m, c.memory, c.size), before) << "mode " << int(c.mode);
  }
}

TEST(MenuSavePixels1, EightPixelsPerByteTheLastPaddedFromTheScreen) {
  MenuMachine pc;
  pc.setScreen(0x11, 80, 25, true);
  // Box from pixel x 261 (29 x 9), line 140 (10 x 14), 207 x 84 pixels.
  const uint32_t x0 = 261, y0 = 140;
  auto setPixel = [&](uint32_t x, uint32_t y) {
    uint32_t offset = 0x2000u * (y & 3) + 90u * (y >> 2) + (x >> 3);
    pc.m.write8(0xB0000 + offset, uint8_t(pc.m.read8(0xB0000 + offset) | (0x80 >> (x & 7))));
  };
  setPixel(x0, y0);
  setPixel(x0 + 7, y0);
  setPixel(x0 + 207, y0);       // the first pixel right of the box pads the last byte
  setPixel(x0 + 8, y0 + 83);
  saveUnderBox(pc.ctx);
  EXPECT_EQ(savedByte(pc, 0), 0x81);
  EXPECT_EQ(savedByte(pc, 25), 0x01);
  EXPECT_EQ(savedByte(pc, 26), 0x00);  // second row
  EXPECT_EQ(savedByte(pc, 26 * 83 + 1), 0x80);
  EXPECT_EQ(savedByte(pc, 26 * 84), 0x00);  // 2184 bytes in all
}

}  // namespace
}  // namespace dumpo::menu_test
