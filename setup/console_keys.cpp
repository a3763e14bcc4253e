#include "setup/console_keys.h"

namespace setup {

uint8_t ConsoleKeys::readKey() {
  for (;;) {
    while (!dos_.keyReady()) {
    }
    uint8_t c = 0;
    if (dos_.directInput(c)) return c;
  }
}

}  // namespace setup
