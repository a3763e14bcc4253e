// The words of the key commands (key, type, hold, release, alt-keypad).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/script.h"
#include "platform/bios/scan_codes.h"

namespace host {

// Checks of a key command's words before it runs or is scheduled, once
// their count is right: key NAME[+NAME...], type "TEXT", hold and release
// NAME..., alt-keypad N.
void checkKeyWord(const Command& c);
void checkTypedText(const Command& c);
void checkModifierWords(const Command& c);
void checkKeypadNumber(const Command& c);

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
