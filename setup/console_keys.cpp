#include "setup/console_keys.h"

#include "setup/dum_const.h"

namespace setup {

uint8_t ConsoleKeys::readKey() {
  for (;;) {
    while (!dos_.keyReady()) {
    }
    uint8_t c = 0;
    if (dos_.directInput(c)) return c;
  }
}

void ConsoleKeys::waitForAnyKey() {
  if (readKey() == kKeyExtended) readKey();
}

}  // namespace setup
