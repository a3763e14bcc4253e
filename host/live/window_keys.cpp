#include "host/live/window_keys.h"

#include <algorithm>

namespace host::live {

const std::vector<WindowKey>& windowKeys() {
  static const std::vector<WindowKey> keys{
      {HostKey::V, WindowCommand::TogglePage, "Ctrl+Alt+V"},
      {HostKey::S, WindowCommand::SavePrintout, "Ctrl+Alt+S"},
  };
  return keys;
}

std::optional<WindowCommand> windowCommandOf(HostKey key, bool ctrlAndAltHeld) {
  if (!ctrlAndAltHeld) return std::nullopt;
  const auto& keys = windowKeys();
  auto it = std::find_if(keys.begin(), keys.end(), [key](const WindowKey& k) { return k.letter == key; });
  if (it == keys.end()) return std::nullopt;
  return it->command;
}

}  // namespace host::live
