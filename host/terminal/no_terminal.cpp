// dumpo-pc built without ncurses: --terminal has nothing to draw with.
#include <iostream>

#include "host/terminal/terminal_run.h"

namespace host::terminal {

int runTerminal(const Invocation&) {
  std::cerr << "dumpo-pc: this dumpo-pc was built without the terminal front end (ncurses was missing); run a "
               "session script instead: dumpo-pc --script FILE\n";
  return 2;
}

}  // namespace host::terminal
