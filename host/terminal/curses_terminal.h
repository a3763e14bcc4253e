// The terminal in ncurses's hands for as long as this object lives: raw
// keys (Ctrl+C and Ctrl+Z go to the PC), no echo, colours at the depth the
// terminal offers. However the session ends (its end, an exception, a stop
// signal noted by catchStopSignals) the destructor gives the terminal back
// as it was.
#pragma once

#include <string>

#include "host/terminal/terminal_colours.h"

struct screen;

namespace host::terminal {

class CursesTerminal {
 public:
  // Throws std::runtime_error when the terminal cannot be opened.
  CursesTerminal();
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  ColourDepth depth() const { return depth_; }
  int columns() const;
  int rows() const;
  // One byte the terminal sent within `waitMs`; -1: none came. `resized`
  // is set when the terminal changed its size meanwhile.
  int readByte(int waitMs, bool& resized);

 private:
  screen* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::Basic;
};

}  // namespace host::terminal
