#include "setup/message_screen.h"

#include "setup/dum_const.h"

namespace setup {

void showMessageAndWait(SetupState& s, std::string_view message) {
  uint8_t attr = s.screen.screen().textAttr;
  s.screen.writeStr(message, attr);
  s.screen.newLine();
  s.screen.newLine();
  s.screen.writeStr(kKeyPrompt, attr);
  s.keys.waitForAnyKey();
  s.screen.swapScreen(false);
}

void openSecondScreen(SetupState& s) {
  s.screen.swapScreen(true);
  s.screen.clearScreen();
}

}  // namespace setup
