// The terminal's cells from what the PC shows: its text page cell for
// cell (centred), or its picture in half blocks with the text on it laid
// over; the status line last; a message where the terminal is too small.
#pragma once

#include <optional>
#include <string>

#include "host/live/live_cursor.h"
#include "host/live/live_text_cells.h"
#include "host/terminal/terminal_frame.h"
#include "platform/video/display_image.h"
#include "platform/video/pixel_text.h"

namespace host::terminal {

// What the PC shows, read between hand-offs.
struct PcScreen {
  std::optional<live::TextScreen> text;  // a text mode
  live::CursorView cursor;
  pc::DisplayImage picture;  // a graphics mode
  std::optional<pc::CellGrid> grid;  // how its characters lie, for the text on it
};

// The least a graphics picture is drawn in; text needs its own size.
inline constexpr int kLeastPictureColumns = 32;
inline constexpr int kLeastPictureRows = 8;

Frame layoutFrame(const PcScreen& screen, const std::string& status, int columns, int rows);

}  // namespace host::terminal
