#include "host/live/live_keyboard.h"

namespace host::live {

void queueScanCodes(pc::Keyboard& keyboard, const std::vector<uint8_t>& codes) {
  if (codes.empty()) return;
  // A stroke of press codes only: the keyboard releases nothing by itself.
  keyboard.pressKey(pc::keys::KeyCodes{codes, {}, false, false});
}

}  // namespace host::live
