// The words of the key commands (key, type, hold, release, alt-keypad).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/script.h"
#include "platform/bios/scan_codes.h"

namespace host {

bool isKeyCommandName(const std::string& name);
// Checks a key command's words before it runs (or is scheduled).
void checkKeyCommand(const Command& c);

// A key word resolved: the key, and the modifiers pressed around it.
struct KeyPress {
  pc::keys::KeyCodes key;
  std::vector<uint8_t> modifiers;
};
// "ctrl+kp+" and the like; throws ScriptError for an unknown name, with
// the nearest known names.
KeyPress keyPressOf(const std::string& word);
// A modifier of hold and release.
uint8_t modifierOf(const std::string& name);

}  // namespace host
