// Text read back from graphics-screen pixels: glyphs of the ROM set in any
// two colours, on 8-, 9- and double-width cells; anything else is blank.
#include <gtest/gtest.h>

#include <string>

#include "platform/video/pixel_text.h"
#include "platform/video/rom_fonts.h"

namespace pc {
namespace {

constexpr uint32_t kBlue = 0x0000AA, kWhite = 0xFFFFFF, kRed = 0xAA0000;

// Draws `code` into cell (column, 0) as the BIOS or the driver would.
void paint(DisplayImage& image, const CellGrid& grid, int column, uint8_t code, uint32_t ink, uint32_t paper) {
  const uint8_t* glyph = (grid.height == 8 ? kRomFont8x8.data() : kRomFont8x14.data()) + code * grid.height;
  for (int row = 0; row < grid.height; ++row) {
    for (int dot = 0; dot < grid.width; ++dot) {
      bool on = dot < 8 && (glyph[row] & (0x80 >> dot));
      for (int w = 0; w < grid.dotWidth; ++w) {
        size_t x = size_t((column * grid.width + dot) * grid.dotWidth + w);
        image.rgb[size_t(row) * size_t(image.width) + x] = on ? ink : paper;
      }
    }
  }
}

DisplayImage blank(const CellGrid& grid, int columns) {
  DisplayImage image;
  image.width = columns * grid.width * grid.dotWidth;
  image.height = grid.height;
  image.rgb.assign(size_t(image.width) * size_t(image.height), kBlue);
  return image;
}

TEST(PixelText, GlyphsInAnyTwoColoursAreReadOnEveryCellShape) {
  const CellGrid grids[] = {{8, 8, 1}, {8, 14, 1}, {9, 14, 1}, {8, 8, 2}};
  for (const CellGrid& grid : grids) {
    SCOPED_TRACE(std::to_string(grid.width) + "x" + std::to_string(grid.height) + " dot " +
                 std::to_string(grid.dotWidth));
    DisplayImage image = blank(grid, 6);
    paint(image, grid, 0, 'A', kWhite, kBlue);
    paint(image, grid, 1, 0xC9, kBlue, kWhite);  // ╔ with the colours the other way round
    paint(image, grid, 2, 0xFD, kRed, kWhite);   // ²
    paint(image, grid, 4, 'z', kWhite, kBlue);
    EXPECT_EQ(readTextFromPixels(image, grid), std::vector<std::string>{"A\xC9\xFD z"});
  }
}

TEST(PixelText, CellsOfOneColourOrOfThreeOrOfNoGlyphAreBlank) {
  CellGrid grid{8, 8, 1};
  DisplayImage image = blank(grid, 4);
  paint(image, grid, 1, 'A', kWhite, kBlue);
  image.rgb[1 * 8 + 0] = kRed;  // a third colour in the cell of the A
  paint(image, grid, 2, 'B', kWhite, kBlue);
  image.rgb[size_t(3 * image.width + 2 * 8 + 7)] ^= 0xFFFFFF ^ kBlue;  // one dot more than any glyph has
  paint(image, grid, 3, 'C', kWhite, kBlue);
  EXPECT_EQ(readTextFromPixels(image, grid), std::vector<std::string>{"   C"});
}

}  // namespace
}  // namespace pc
