// Frames onto the terminal through ncurses: each cell's colours as a
// colour pair (24-bit, 256 or 8 colours), a frame equal to the last one
// not drawn again.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_frame.h"

namespace host::terminal {

class CursesPainter {
 public:
  // After ncurses has started its colours.
  explicit CursesPainter(ColourDepth depth) : depth_(depth) {}

  void paint(const Frame& frame);
  // The terminal's cells are not known any more (resized): the next
  // frame is drawn whole.
  void forget();

 private:
  int pairOf(uint32_t fore, uint32_t back);
  void paintCell(int column, int row, const FrameCell& cell);
  void paintCells(const Frame& frame, bool whole);

  ColourDepth depth_;
  std::map<std::pair<int, int>, int> pairs_;
  Frame shown_;
  bool known_ = false;
  bool pairsRestarted_ = false;
};

}  // namespace host::terminal
