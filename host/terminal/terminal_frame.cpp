#include "host/terminal/terminal_frame.h"

#include <cstring>

namespace host::terminal {

bool FrameCell::operator==(const FrameCell& o) const {
  return std::strcmp(glyph, o.glyph) == 0 && fore == o.fore && back == o.back && bold == o.bold &&
         blink == o.blink && underline == o.underline;
}

Frame::Frame(int columnCount, int rowCount)
    : columns(columnCount), rows(rowCount), cells(size_t(columnCount) * size_t(rowCount)) {}

}  // namespace host::terminal
