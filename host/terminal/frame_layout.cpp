/*
 * Composes one frame of cells from the PC's screen. The last row is kept for the status, and the
 * rows above go to either the text page or the picture, each centred in them; both give way to a
 * message when the space is too small. Later writes replace earlier cells, so the order matters:
 * picture, then the text on it, then the status. Nothing is kept between calls.
 */
#include "host/terminal/frame_layout.h"

#include <algorithm>

#include "host/terminal/half_blocks.h"
#include "host/terminal/picture_text.h"
#include "host/terminal/text_cell_look.h"
#include "platform/video/cp437.h"

namespace host::terminal {

namespace {

constexpr uint32_t kStatusFore = 0x000000;
constexpr uint32_t kStatusBack = 0xAAAAAA;
constexpr uint32_t kMessageFore = 0xFFFFFF;

// ASCII as cells; other bytes are not written by this host.
void write(Frame& f, int column, int row, const std::string& text, uint32_t fore, uint32_t back) {
  for (char c : text) {
    // Only columns are clipped here; the row must lie in the frame.
    if (column >= f.columns) break;
    if (column >= 0) {
      auto code = uint8_t(c);
      f.at(column, row) = FrameCell{code >= 0x20 && code < 0x7F ? pc::cp437ToUtf8(code) : "?", fore, back};
    }
    ++column;
  }
}

void drawStatus(Frame& f, const std::string& status) {
  int row = f.rows - 1;
  for (int c = 0; c < f.columns; ++c) f.at(c, row) = FrameCell{" ", kStatusFore, kStatusBack};
  write(f, 0, row, status, kStatusFore, kStatusBack);
}

void tooSmall(Frame& f, const std::string& needs) {
  std::string text = "terminal too small (" + std::to_string(f.columns) + "x" + std::to_string(f.rows) + "): " + needs;
  // With 10 rows the message goes to row 4. In a frame one row high it lands on row 0, where the
  // status then covers it.
  int row = std::max(0, (f.rows - 1) / 2);
  write(f, std::max(0, (f.columns - int(text.size())) / 2), row, text, kMessageFore, 0x000000);
}

void drawText(Frame& f, const live::TextScreen& text, const live::CursorView& cursor, int screenRows) {
  // screenRows already leaves out the status row, so an 80x25 page needs a terminal of 80x26, the
  // size the message names.
  if (f.columns < text.columns || screenRows < text.rows) {
    tooSmall(f, "the PC's " + std::to_string(text.columns) + "x" + std::to_string(text.rows) + " text needs " +
                    std::to_string(text.columns) + "x" + std::to_string(text.rows + 1));
    return;
  }
  // A page of 80 columns in 100 starts at column 10.
  int left = (f.columns - text.columns) / 2;
  int top = (screenRows - text.rows) / 2;
  for (int r = 0; r < text.rows; ++r) {
    for (int c = 0; c < text.columns; ++c) {
      f.at(left + c, top + r) = cellLook(text.cells[size_t(r) * size_t(text.columns) + size_t(c)], text);
    }
  }
  if (cursor.shown && cursor.column < text.columns && cursor.row < text.rows) {
    int lines = cursor.firstLine <= cursor.lastLine ? cursor.lastLine - cursor.firstLine + 1 : cursor.cellHeight;
    f.cursor = FrameCursor{left + cursor.column, top + cursor.row, lines * 2 > cursor.cellHeight};
  }
}

void drawPicture(Frame& f, const PcScreen& screen, int screenRows) {
  if (f.columns < kLeastPictureColumns || screenRows < kLeastPictureRows) {
    tooSmall(f, "a graphics screen needs " + std::to_string(kLeastPictureColumns) + "x" +
                    std::to_string(kLeastPictureRows + 1));
    return;
  }
  HalfBlockPicture h = halfBlocks(screen.picture, f.columns, screenRows);
  for (int r = 0; r < h.rows; ++r) {
    for (int c = 0; c < h.columns; ++c) {
      size_t at = size_t(r) * size_t(h.columns) + size_t(c);
      uint32_t upper = h.upper[at], lower = h.lower[at];
      // One colour in both halves: a blank draws it with fewer bytes.
      f.at(h.left + c, h.top + r) = upper == lower ? FrameCell{" ", upper, lower} : FrameCell{kUpperHalfBlock, upper, lower};
    }
  }
  if (!screen.grid) return;
  // Runs arrive clamped to the fitted picture's columns and rows, so these writes stay inside the
  // frame.
  for (const TextRun& run : pictureText(screen.picture, *screen.grid, h)) {
    for (size_t i = 0; i < run.codes.size(); ++i) {
      f.at(run.column + int(i), run.row) = FrameCell{pc::cp437ToUtf8(run.codes[i]), run.fore[i], run.back[i]};
    }
  }
}

}  // namespace

Frame layoutFrame(const PcScreen& screen, const std::string& status, int columns, int rows) {
  Frame f(std::max(columns, 0), std::max(rows, 0));
  // An empty frame has no last row for the status to stand in.
  if (f.columns == 0 || f.rows == 0) return f;
  int screenRows = f.rows - 1;
  if (screen.text) {
    drawText(f, *screen.text, screen.cursor, screenRows);
  } else {
    drawPicture(f, screen, screenRows);
  }
  drawStatus(f, status);
  return f;
}

}  // namespace host::terminal
