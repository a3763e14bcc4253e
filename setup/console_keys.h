// Keys for INSTALL's menus, read through DOS: function 0Bh until a
// character is ready, then direct console input without echo.
#pragma once

#include <cstdint>

#include "platform/guest/dos_client.h"

namespace setup {

class ConsoleKeys {
 public:
  explicit ConsoleKeys(pc::guest::DosClient& dos) : dos_(dos) {}
  // Enter arrives as 0Dh; an extended key as 0 and then its scan code
  // from the next call.
  uint8_t readKey();
  // Any key, an extended one with its scan code, so that nothing of it is
  // left for the menus.
  void waitForAnyKey();

 private:
  pc::guest::DosClient& dos_;
};

}  // namespace setup
