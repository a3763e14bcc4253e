#include "host/key_commands.h"

#include "host/key_names.h"

namespace host {

namespace {

ScriptError unknownKey(const std::string& name, const char* what) {
  std::string message = std::string("unknown ") + what + " \"" + name + "\"";
  std::vector<std::string> nearest = nearestKeyNames(name);
  for (size_t i = 0; i < nearest.size(); ++i) message += (i == 0 ? " (did you mean " : ", ") + nearest[i];
  if (!nearest.empty()) message += "?)";
  return ScriptError(message);
}

}  // namespace

KeyPress keyPressOf(const std::string& word) {
  std::vector<std::string> names = splitKeyNames(word);
  KeyPress press;
  for (size_t i = 0; i + 1 < names.size(); ++i) press.modifiers.push_back(modifierOf(names[i]));
  const std::string& last = names.back();
  if (auto key = keyByName(last)) {
    press.key = *key;
  } else if (auto modifier = modifierByName(last)) {
    press.key = pc::keys::plainKey(*modifier);  // a modifier pressed alone
  } else {
    throw unknownKey(last, "key");
  }
  return press;
}

uint8_t modifierOf(const std::string& name) {
  if (auto modifier = modifierByName(name)) return *modifier;
  if (keyByName(name)) throw ScriptError("\"" + name + "\" is not a modifier key");
  throw unknownKey(name, "modifier key");
}

void checkKeyWord(const Command& c) { keyPressOf(c.args[0].text); }

void checkTypedText(const Command& c) { toCp437(c.args[0]); }

void checkModifierWords(const Command& c) {
  for (const auto& w : c.args) modifierOf(w.text);
}

void checkKeypadNumber(const Command& c) { numberArg(c, 0, 255); }

}  // namespace host
