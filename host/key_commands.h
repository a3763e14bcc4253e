// The words of the key commands (key, type, hold, release, alt-keypad).
#pragma once

#include <string>
#include <vector>

#include "host/script.h"

namespace host {

bool isKeyCommandName(const std::string& name);
// "shift+a" -> {"shift", "a"}; "+" and "shift++" name the plus key.
std::vector<std::string> splitKeyNames(const std::string& word);
// Checks a key command's words before it runs (or is scheduled).
void checkKeyCommand(const Command& c);

}  // namespace host
