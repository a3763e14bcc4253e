// The key names of the session scripts ("enter", "kp+", "shift", "a") and
// the scan codes they stand for. Names of two or more letters are taken in
// any case; a single character names the key that types it, so "A" is
// Shift+a.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios/scan_codes.h"

namespace host {

std::optional<pc::keys::KeyCodes> keyByName(std::string_view name);
// shift (the left one), lshift, rshift, ctrl, alt
std::optional<uint8_t> modifierByName(std::string_view name);
// The known names closest to an unknown one, for its error message.
std::vector<std::string> nearestKeyNames(std::string_view name);

// The names in a key word, modifiers first: "shift+a" -> {"shift", "a"};
// the plus key is "+" ("+", "shift++") and the keypad's "kp+"
// ("ctrl+kp+").
std::vector<std::string> splitKeyNames(std::string_view word);

}  // namespace host
