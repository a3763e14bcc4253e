// The text on a graphics screen (the driver's menu over a picture, a
// prompt), read back from its pixels and laid over the half-block picture
// as characters, so that it stays readable where the picture is drawn
// smaller than the PC's own character cells.
#pragma once

#include <cstdint>
#include <vector>

#include "host/terminal/half_blocks.h"
#include "platform/video/pixel_text.h"

namespace host::terminal {

// A run of characters that belong together: each character in a terminal
// cell of its own, left to right from (column, row).
struct TextRun {
  int column = 0;
  int row = 0;
  std::vector<uint8_t> codes;  // code page 437
  std::vector<uint32_t> fore;  // one a character
  std::vector<uint32_t> back;
};

// The characters of `picture` on `grid`, placed over `fitted` (the same
// picture as half blocks): each run of a character row (split where more
// than a few blanks lie between; one without a letter or digit only beside
// one with them, so a picture's edges stay picture) centred where its
// cells fall; rows of text kept apart and in order, adjacent ones
// adjacent, as far as the picture's rows go.
std::vector<TextRun> pictureText(const pc::DisplayImage& picture, pc::CellGrid grid, const HalfBlockPicture& fitted);

}  // namespace host::terminal
