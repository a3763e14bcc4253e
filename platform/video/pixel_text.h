// Text read back from a graphics screen: each character cell compared
// with the ROM character set, as the BIOS (or a program with the same
// glyphs) would have drawn it in any two colours. Lets a report show what
// a graphics screen says, such as a menu painted over a picture.
#pragma once

#include <string>
#include <vector>

#include "platform/video/display_image.h"

namespace pc {

// How the characters lie on the picture: cells of `width` x `height`
// dots (8 or 9 wide, the ninth column background; 8 or 14 high) from the
// top left, each dot `dotWidth` picture pixels wide.
struct CellGrid {
  int width = 8;
  int height = 8;
  int dotWidth = 1;
};

// The screen as lines of CP437 codes; a cell that matches no glyph, or
// holds one colour only, is a blank. Trailing blanks are dropped.
std::vector<std::string> readTextFromPixels(const DisplayImage& image, CellGrid grid);

}  // namespace pc
