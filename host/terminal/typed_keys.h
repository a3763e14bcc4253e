// A terminal's keys as the PC keyboard's: each character becomes the key
// that types it on the PC (with Shift or Ctrl as it needs them), pressed
// and let go; a character no key types (ä on this PC's keyboard) is typed
// as Alt with its code on the keypad, as a DOS user would.
#pragma once

#include <optional>
#include <vector>

#include "host/live/host_keys.h"
#include "host/terminal/escape_decoder.h"

namespace host::terminal {

// The key that sends `scan` alone (no E0h prefix).
std::optional<live::HostKey> hostKeyOfScan(uint8_t scan);

// Press and release of `key` inside its modifiers: nothing for a
// character the PC cannot type at all.
std::vector<live::KeyEvent> keyEventsOf(const TermKey& key);

// `key` pressed and let go inside the modifiers (Ctrl, Alt, Shift).
std::vector<live::KeyEvent> strokeOf(live::HostKey key, Modifiers mods = {});
// Alt held while `code`'s decimal digits are typed on the keypad.
std::vector<live::KeyEvent> altKeypadOf(unsigned code);

}  // namespace host::terminal
