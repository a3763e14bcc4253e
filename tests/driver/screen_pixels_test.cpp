// Pixel access: the address and bit of every pixel format, the EGA planes,
// BIOS versus direct access, and transposed access.
#include <algorithm>

#include "driver/screen/access.h"
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

using ScreenPixels = ScreenFixture;

struct AddressCase {
  uint8_t mode;
  uint8_t page;
  uint16_t x, y;
  uint16_t segment, offset;
  uint8_t mask;     // the pixel's bits in that byte
  uint8_t maximum;  // the largest pixel value
};

const AddressCase kPackedCases[] = {
    {4, 0, 5, 3, 0xB800, 0x2051, 0x30, 3},
    {4, 0, 0, 0, 0xB800, 0x0000, 0xC0, 3},
    {5, 0, 319, 199, 0xB800, 0x2000 + 80 * 99 + 79, 0x03, 3},
    {6, 0, 639, 199, 0xB800, 0x2000 + 80 * 99 + 79, 0x01, 1},
    {6, 0, 8, 2, 0xB800, 80 + 1, 0x80, 1},
    {0x11, 0, 719, 347, 0xB000, 0x6000 + 90 * 86 + 89, 0x01, 1},
    {0x11, 1, 719, 347, 0xB000, 0x8000 + 0x6000 + 90 * 86 + 89, 0x01, 1},
    {0x12, 1, 0, 1, 0xB000, 0x8000 + 0x2000, 0x80, 1},
    {0x12, 0, 13, 6, 0xB000, 0x4000 + 90 + 1, 0x04, 1},
};

void clearSegment(pc::Machine& m, uint16_t segment, uint8_t value) {
  std::fill_n(m.ram() + pc::linear(segment, 0), 0x10000, value);
}

// Offsets in the segment whose byte differs from `value`.
std::vector<uint32_t> changedBytes(pc::Machine& m, uint16_t segment, uint8_t value) {
  std::vector<uint32_t> changed;
  for (uint32_t off = 0; off < 0x10000; ++off) {
    if (m.ram()[pc::linear(segment, uint16_t(off))] != value) changed.push_back(off);
  }
  return changed;
}

TEST_F(ScreenPixels, CgaAndHerculesPixelsHaveTheirByteAndBits) {
  for (const AddressCase& c : kPackedCases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " page " << int(c.page) << " pixel (" << c.x
                                    << ", " << c.y << ")");
    enterMode(c.mode, 80, true, c.page);
    uint8_t* byte = m.ram() + pc::linear(c.segment, c.offset);

    clearSegment(m, c.segment, 0x00);
    writePixel(ctx, c.x, c.y, 0xFF);
    EXPECT_EQ(changedBytes(m, c.segment, 0x00), std::vector<uint32_t>{c.offset});
    EXPECT_EQ(*byte, c.mask);
    EXPECT_EQ(readPixel(ctx, c.x, c.y), c.maximum);

    // Writing 0 clears the pixel's bits and keeps its neighbours.
    clearSegment(m, c.segment, 0xFF);
    writePixel(ctx, c.x, c.y, 0);
    EXPECT_EQ(*byte, uint8_t(~c.mask));
    EXPECT_EQ(readPixel(ctx, c.x, c.y), 0);
    EXPECT_EQ(changedBytes(m, c.segment, 0xFF), std::vector<uint32_t>{c.offset});
  }
}

TEST_F(ScreenPixels, CgaTwoBitValuesKeepTheirBitOrder) {
  enterMode(4, 40);
  clearSegment(m, 0xB800, 0);
  for (uint16_t x = 0; x < 4; ++x) writePixel(ctx, x, 0, uint8_t(x));
  EXPECT_EQ(m.read8(0xB800, 0), 0x1B);  // 00 01 10 11
  for (uint16_t x = 0; x < 4; ++x) EXPECT_EQ(readPixel(ctx, x, 0), x);
}

struct EgaCase {
  uint8_t mode;
  uint8_t page;
  uint16_t x, y;
  uint16_t offset;
  int bit;  // 0 = leftmost dot of the byte
};

const EgaCase kEgaCases[] = {
    {0x0D, 1, 0, 0, 0x2000, 0},
    {0x0D, 0, 319, 199, 199 * 40 + 39, 7},
    {0x0E, 1, 639, 199, 0x4000 + 199 * 80 + 79, 7},
    {0x0E, 0, 10, 1, 80 + 1, 2},
    {0x10, 1, 639, 349, 0x8000 + 349 * 80 + 79, 7},
    {0x0F, 0, 9, 1, 80 + 1, 1},
};

TEST_F(ScreenPixels, EgaPixelsHaveTheirByteBitAndPage) {
  for (const EgaCase& c : kEgaCases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " page " << int(c.page) << " pixel (" << c.x
                                    << ", " << c.y << ")");
    FakeEga ega(m);
    enterMode(c.mode, 80, true, c.page);
    uint8_t colours = c.mode == 0x0F ? 0x03 : 0x0F;
    ega.setPixel(c.offset, c.bit, 0x0B);
    EXPECT_EQ(readPixel(ctx, c.x, c.y), 0x0B & colours);
    EXPECT_EQ(readPixel(ctx, uint16_t(c.x ^ 1), c.y), 0);

    for (auto& plane : ega.planes) plane.fill(0x5A);
    writePixel(ctx, c.x, c.y, 0x06);
    uint8_t mask = uint8_t(0x80 >> c.bit);
    for (size_t p = 0; p < 4; ++p) {
      uint8_t bit = (0x06 & colours) >> p & 1;
      uint8_t expected = bit ? uint8_t(0x5A | mask) : uint8_t(0x5A & ~mask);
      EXPECT_EQ(ega.planes[p][c.offset], expected) << "plane " << p;
      long others = std::count_if(ega.planes[p].begin(), ega.planes[p].end(), [](uint8_t b) { return b != 0x5A; });
      EXPECT_EQ(others, expected == 0x5A ? 0 : 1) << "plane " << p;
    }
    m.mapMemory(0xA0000, 0x10000, nullptr);
    m.mapPorts(0x3C4, 0x3CF, nullptr);
  }
}

TEST_F(ScreenPixels, EgaReadsPlanesFromTheHighestDown) {
  FakeEga ega(m);
  enterMode(0x10, 80);
  ega.readMapsUsed.clear();
  readPixel(ctx, 3, 3);
  EXPECT_EQ(ega.readMapsUsed, (std::vector<uint8_t>{3, 2, 1, 0}));
  EXPECT_EQ(ega.readMap, 0);

  enterMode(0x0F, 80);
  ega.readMapsUsed.clear();
  readPixel(ctx, 3, 3);
  EXPECT_EQ(ega.readMapsUsed, (std::vector<uint8_t>{1, 0}));
}

TEST_F(ScreenPixels, EgaMonochromeModeReadsPlanesOneAndZeroOnly) {
  FakeEga ega(m);
  enterMode(0x0F, 80);
  const std::pair<uint8_t, uint8_t> planesToValue[] = {{0x04, 0}, {0x08, 0}, {0x03, 3}, {0x02, 2}, {0x01, 1}, {0x0F, 3}};
  for (auto [planes, value] : planesToValue) {
    ega.setPixel(0, 0, planes);
    EXPECT_EQ(readPixel(ctx, 0, 0), value) << "planes " << int(planes);
  }
}

TEST_F(ScreenPixels, EgaWriteLeavesTheRegistersForTheNextAccess) {
  const std::pair<uint8_t, uint8_t> modeToMapMask[] = {{0x0D, 0x0F}, {0x0E, 0xFF}, {0x0F, 0xFF}, {0x10, 0xFF}};
  for (auto [mode, mapMask] : modeToMapMask) {
    FakeEga ega(m);
    enterMode(mode, 80);
    ega.dataRotate = 0x18;
    writePixel(ctx, 1, 1, 5);
    EXPECT_EQ(ega.mapMask, mapMask) << "mode " << int(mode);
    EXPECT_EQ(ega.bitMask, 0xFF);
    EXPECT_EQ(ega.modeRegister, 0);
    EXPECT_EQ(ega.dataRotate, 0);
  }
}

struct RouteCase {
  uint8_t mode;
  bool directScreen;
  bool throughBios;
};

TEST_F(ScreenPixels, BiosOrDirectAccessFollowsTheSwitchExceptForHercules) {
  const RouteCase cases[] = {
      {0x0E, false, true}, {0x0E, true, false}, {0x11, false, false}, {0x12, false, false},
      {4, false, true},    {6, false, true},    {0x10, true, false},  {4, true, false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " directScreen " << c.directScreen);
    FakeVideoBios bios(m);
    bios.pixel = [](uint16_t x, uint16_t y) { return uint8_t(x + y); };
    enterMode(c.mode, 80, c.directScreen, 1);
    uint8_t value = readPixel(ctx, 7, 2);
    writePixel(ctx, 7, 2, 0);
    if (!c.throughBios) {
      EXPECT_TRUE(bios.calls.empty());
      continue;
    }
    EXPECT_EQ(value, 9);
    ASSERT_EQ(bios.calls.size(), 2u);
    EXPECT_EQ(bios.calls[0].ah(), 0x0D);
    EXPECT_EQ(bios.calls[0].bh(), 1);
    EXPECT_EQ(bios.calls[0].cx, 7);
    EXPECT_EQ(bios.calls[0].dx, 2);
    EXPECT_EQ(bios.calls[1].ax, 0x0C00);
    EXPECT_EQ(bios.calls[1].bh(), 1);
    EXPECT_EQ(bios.calls[1].cx, 7);
    EXPECT_EQ(bios.calls[1].dx, 2);
  }
}

TEST_F(ScreenPixels, TransposedAccessExchangesColumnAndLine) {
  enterMode(6, 80);
  clearSegment(m, 0xB800, 0);
  selectScreenAccess(ctx, true);
  EXPECT_EQ(ctx.get(dv::transposed), 1);
  writePixel(ctx, 10, 20, 1);  // column 20, line 10: even line 10, byte 5 * 80 + 2, bit 3
  EXPECT_EQ(m.read8(0xB800, 5 * 80 + 2), 0x08);
  EXPECT_EQ(readPixel(ctx, 10, 20), 1);
  EXPECT_EQ(readPixel(ctx, 20, 10), 0);

  selectScreenAccess(ctx);
  EXPECT_EQ(ctx.get(dv::transposed), 0);
  EXPECT_EQ(readPixel(ctx, 20, 10), 1);
}

TEST_F(ScreenPixels, TransposedBiosAccessPassesExchangedCoordinates) {
  FakeVideoBios bios(m);
  enterMode(0x0E, 80, false);
  selectScreenAccess(ctx, true);
  readPixel(ctx, 10, 20);
  ASSERT_EQ(bios.calls.size(), 1u);
  EXPECT_EQ(bios.calls[0].cx, 20);
  EXPECT_EQ(bios.calls[0].dx, 10);
}

TEST_F(ScreenPixels, TextModesHaveNoPixelRoutines) {
  for (uint8_t mode : std::initializer_list<uint8_t>{0, 3, 7}) {
    clearSegment(m, 0xB800, 0x11);
    clearSegment(m, 0xB000, 0x11);
    enterMode(mode, 80);
    writePixel(ctx, 0, 0, 1);
    readPixel(ctx, 0, 0);
    EXPECT_TRUE(changedBytes(m, 0xB800, 0x11).empty()) << "mode " << int(mode);
    EXPECT_TRUE(changedBytes(m, 0xB000, 0x11).empty()) << "mode " << int(mode);
  }
}

}  // namespace
}  // namespace dumpo::screen_test
