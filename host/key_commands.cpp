#include "host/key_commands.h"

#include "host/session_args.h"
#include "platform/bios/bios.h"

namespace host {

bool isKeyCommandName(const std::string& n) {
  return n == "key" || n == "type" || n == "hold" || n == "release" || n == "alt-keypad";
}

std::vector<std::string> splitKeyNames(const std::string& word) {
  if (word == "+") return {"+"};
  std::string body = word;
  bool plusKey = false;
  if (body.size() >= 2 && body.ends_with("++")) {
    body.resize(body.size() - 2);
    plusKey = true;
  }
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    size_t plus = body.find('+', start);
    names.push_back(body.substr(start, plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  if (plusKey) names.push_back("+");
  return names;
}

void checkKeyCommand(const Command& c) {
  if (c.name == "key") {
    requireArgs(c, 1, 1, "key NAME[+NAME...]");
    auto names = splitKeyNames(c.args[0].text);
    for (size_t i = 0; i < names.size(); ++i) {
      bool last = i + 1 == names.size();
      bool ok = last ? pc::Keyboard::isKeyName(names[i]) || pc::Keyboard::isModifierName(names[i])
                     : pc::Keyboard::isModifierName(names[i]);
      if (!ok) throw ScriptError("unknown key \"" + names[i] + "\"");
    }
  } else if (c.name == "hold" || c.name == "release") {
    if (c.args.empty()) throw ScriptError("usage: " + c.name + " NAME...");
    for (const auto& w : c.args) {
      if (!pc::Keyboard::isModifierName(w.text)) throw ScriptError("\"" + w.text + "\" is not a modifier key");
    }
  } else if (c.name == "type") {
    requireArgs(c, 1, 1, "type \"TEXT\"");
    toCp437(c.args[0]);
  } else if (c.name == "alt-keypad") {
    requireArgs(c, 1, 1, "alt-keypad N");
    numberArg(c, 0, 255);
  }
}

}  // namespace host
