// The key names of the session scripts: which names are keys, which are
// modifiers, how a key word splits at its "+" signs, and what an unknown
// name is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_commands.h"
#include "host/key_names.h"

namespace host {
namespace {

TEST(KeyNames, NamesAreKeysInAnyCaseAndSingleCharactersAsTyped) {
  for (const char* name : {"esc", "enter", "up", "down", "left", "right", "space", "tab", "backspace", "f1", "f10",
                           "prtsc", "a", "+", "6", "A", "kp0", "kp9", "kp+", "kp-", "Esc", "ENTER", "PrtSc", "KP+"}) {
    EXPECT_TRUE(keyByName(name).has_value()) << name;
  }
  for (const char* name : {"", "f11", "kp10", "ab", "shift", "é"}) EXPECT_FALSE(keyByName(name).has_value()) << name;
  for (const char* name : {"shift", "lshift", "rshift", "ctrl", "alt", "Shift", "CTRL"}) {
    EXPECT_TRUE(modifierByName(name).has_value()) << name;
  }
  for (const char* name : {"a", "altgr", "A"}) EXPECT_FALSE(modifierByName(name).has_value()) << name;
  EXPECT_TRUE(keyByName("A")->needsShift) << "a capital letter is Shift and its key";
  EXPECT_FALSE(keyByName("a")->needsShift);
}

TEST(KeyNames, AKeyWordSplitsIntoModifiersAndTheKey) {
  struct Case {
    const char* word;
    std::vector<std::string> names;
  } cases[] = {
      {"a", {"a"}},
      {"shift+a", {"shift", "a"}},
      {"ctrl+alt+f1", {"ctrl", "alt", "f1"}},
      {"kp+", {"kp+"}},
      {"ctrl+kp+", {"ctrl", "kp+"}},
      {"KP+", {"KP+"}},
      {"+", {"+"}},
      {"shift++", {"shift", "+"}},
      {"shift+", {"shift", ""}},
      {"", {""}},
  };
  for (const Case& k : cases) EXPECT_EQ(splitKeyNames(k.word), k.names) << k.word;
}

TEST(KeyNames, AKeyWordResolvesToItsCodesAndModifiers) {
  KeyPress plus = keyPressOf("ctrl+kp+");
  EXPECT_EQ(plus.key.press, std::vector<uint8_t>{0x4E});
  EXPECT_EQ(plus.modifiers, std::vector<uint8_t>{0x1D});
  EXPECT_EQ(keyPressOf("Shift+Enter").modifiers, std::vector<uint8_t>{0x2A});
  EXPECT_EQ(keyPressOf("lshift+rshift").key.press, std::vector<uint8_t>{0x36}) << "a modifier alone is a key too";
}

TEST(KeyNames, AnUnknownNameIsToldTheNearestKnownOnes) {
  struct Case {
    const char* word;
    const char* message;
  } cases[] = {
      {"entr", "unknown key \"entr\" (did you mean enter?)"},
      {"f11", "unknown key \"f11\" (did you mean f1, f10"},
      {"shft+a", "unknown modifier key \"shft\" (did you mean shift"},
      {"a+b", "\"a\" is not a modifier key"},
      {"zzzzzz", "unknown key \"zzzzzz\""},
  };
  for (const Case& k : cases) {
    try {
      keyPressOf(k.word);
      ADD_FAILURE() << k.word << " was taken";
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(k.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace host
