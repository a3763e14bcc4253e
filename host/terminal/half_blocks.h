// A graphics screen in a terminal: each cell shows two dots, one above
// the other, as "▀" in the upper dot's colour on the lower one's. The
// picture is fitted to the cells given, in the 4:3 shape the monitor gave
// it, taking a terminal cell as twice as high as it is wide.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/display_image.h"

namespace host::terminal {

struct HalfBlockPicture {
  int left = 0;  // where it stands among the cells it was fitted to
  int top = 0;
  int columns = 0;
  int rows = 0;
  std::vector<uint32_t> upper;  // one a cell, row after row
  std::vector<uint32_t> lower;
};

// Each dot the colour most of the picture's pixels under it have (so a
// palette picture keeps its palette, and a line is not mixed into grey).
HalfBlockPicture halfBlocks(const pc::DisplayImage& picture, int columns, int rows);

inline constexpr const char* kUpperHalfBlock = "\u2580";

}  // namespace host::terminal
