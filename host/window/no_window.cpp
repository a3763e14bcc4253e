// dumpo-pc built without SDL2: --window has nothing to open.
#include <iostream>

#include "host/window/window_run.h"

namespace host::window {

int runWindow(const Invocation&) {
  std::cerr << "dumpo-pc: this dumpo-pc was built without a window (SDL2 was missing); run a session script "
               "instead: dumpo-pc --script FILE\n";
  return 2;
}

}  // namespace host::window
