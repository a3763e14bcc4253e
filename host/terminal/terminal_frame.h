// What the terminal shows, cell for cell, before any terminal library
// draws it: the PC's screen (its text, or its picture in half blocks), the
// status line, and where the cursor stands.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace host::terminal {

struct FrameCell {
  const char* glyph = " ";  // UTF-8, one terminal column; static text only
  uint32_t fore = 0xAAAAAA;  // 0xRRGGBB
  uint32_t back = 0x000000;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool operator==(const FrameCell& o) const;
};

struct FrameCursor {
  int column = 0;
  int row = 0;
  bool block = false;  // the cursor fills most of its cell
  bool operator==(const FrameCursor&) const = default;
};

struct Frame {
  int columns = 0;
  int rows = 0;
  std::vector<FrameCell> cells;  // row after row
  std::optional<FrameCursor> cursor;

  Frame() = default;
  Frame(int columnCount, int rowCount);
  FrameCell& at(int column, int row) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
  const FrameCell& at(int column, int row) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
  bool operator==(const Frame&) const = default;
};

}  // namespace host::terminal
