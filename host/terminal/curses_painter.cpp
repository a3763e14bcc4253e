#include "host/terminal/curses_painter.h"

#include <ncurses.h>

#include <cstring>
#include <cwchar>

namespace host::terminal {

namespace {

// One UTF-8 character of a frame cell as a wide character.
wchar_t wideOf(const char* utf8) {
  std::mbstate_t state{};
  wchar_t wide = L'?';
  size_t n = std::mbrtowc(&wide, utf8, std::strlen(utf8), &state);
  return n == size_t(-1) || n == size_t(-2) ? L'?' : wide;
}

}  // namespace

void CursesPainter::forget() {
  known_ = false;
  clearok(curscr, TRUE);
}

int CursesPainter::pairOf(uint32_t fore, uint32_t back) {
  std::pair<int, int> colours{terminalColour(fore, depth_), terminalColour(back, depth_)};
  auto it = pairs_.find(colours);
  if (it != pairs_.end()) return it->second;
  // The pairs are used up (a picture of many colours): start again.
  if (int(pairs_.size()) + 1 >= COLOR_PAIRS) {
    pairs_.clear();
    pairsRestarted_ = true;
  }
  int pair = int(pairs_.size()) + 1;
  init_extended_pair(pair, colours.first, colours.second);
  pairs_.emplace(colours, pair);
  return pair;
}

void CursesPainter::paintCell(int column, int row, const FrameCell& cell) {
  attr_t attrs = A_NORMAL;
  if (cell.bold && depth_ == ColourDepth::Basic) attrs |= A_BOLD;
  if (cell.blink) attrs |= A_BLINK;
  if (cell.underline) attrs |= A_UNDERLINE;
  int pair = pairOf(cell.fore, cell.back);
  wchar_t text[2] = {wideOf(cell.glyph), L'\0'};
  cchar_t c;
  setcchar(&c, text, attrs, 0, &pair);
  // The last cell of the screen cannot be written without scrolling: it
  // is put in place instead.
  if (row == LINES - 1 && column == COLS - 1) {
    mvins_wch(row, column, &c);
  } else {
    mvadd_wch(row, column, &c);
  }
}

void CursesPainter::paintCells(const Frame& frame, bool whole) {
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const FrameCell& cell = frame.at(column, row);
      if (!whole && cell == shown_.at(column, row)) continue;
      paintCell(column, row, cell);
    }
  }
}

void CursesPainter::paint(const Frame& frame) {
  bool whole = !known_ || frame.columns != shown_.columns || frame.rows != shown_.rows;
  if (!whole && frame == shown_) return;
  pairsRestarted_ = false;
  paintCells(frame, whole);
  // Cells drawn before the restart have pairs that mean other colours now.
  if (pairsRestarted_) paintCells(frame, true);
  if (frame.cursor) {
    curs_set(frame.cursor->block ? 2 : 1);
    move(frame.cursor->row, frame.cursor->column);
  } else {
    curs_set(0);
  }
  refresh();
  shown_ = frame;
  known_ = true;
}

}  // namespace host::terminal
