#include "host/script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Script, WordsQuotesEscapesAndComments) {
  auto r = parseScriptChecked("text 1 2 1Eh \"a \\\"b\\\" \\\\ \\x41\" # comment\n\n# only a comment\n  tones\n");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.commands.size(), 2u);
  const Command& t = r.commands[0];
  EXPECT_EQ(t.line, 1);
  EXPECT_EQ(t.name, "text");
  ASSERT_EQ(t.args.size(), 4u);
  EXPECT_TRUE(t.args[3].quoted);
  EXPECT_EQ(t.args[3].text, "a \"b\" \\ A");
  EXPECT_EQ(r.commands[1].line, 4);
  EXPECT_EQ(r.commands[1].name, "tones");
}

TEST(Script, RunKeepsTheRestOfTheLineAsItStands) {
  auto r = parseScriptChecked("run DUMPO24H\tCGA  LPT1 \"x\" # not a comment\r\n");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.commands[0].rest, "DUMPO24H\tCGA  LPT1 \"x\" # not a comment");
}

TEST(Script, BadLinesNameTheirLine) {
  struct Case {
    const char* script;
    int line;
  } cases[] = {
      {"tones\ntext 0 0 7 \"open\n", 2},
      {"\n\ntext 0 0 7 \"\\q\"\n", 3},
      {"text 0 0 7 \"\\x4\"\n", 1},
      {"text 0 0 7 \"a\"b\n", 1},
  };
  for (const auto& c : cases) {
    auto r = parseScriptChecked(c.script);
    ASSERT_TRUE(r.error) << c.script;
    EXPECT_EQ(r.error->line, c.line) << c.script;
  }
}

TEST(Script, Numbers) {
  struct Case {
    const char* text;
    std::optional<uint64_t> value;
  } cases[] = {{"12", 12},      {"3Dh", 0x3D},        {"0x3d", 0x3D},      {"FFh", 0xFF},
               {"h", std::nullopt}, {"12x", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
               {"0x", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
  auto a = parseSegOff("0040:0100");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->segment, 0x40);
  EXPECT_EQ(a->offset, 0x100);
  EXPECT_FALSE(parseSegOff("0040"));
  EXPECT_FALSE(parseSegOff("12345:0"));
  EXPECT_FALSE(parseSegOff("B800:xyz"));
}

TEST(Script, QuotedTextBecomesCodePage437) {
  auto r = parseScriptChecked("text 0 0 7 \"Grüße ╔═╗ \\xFA\"\n");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(toCp437(r.commands[0].args[3]), "Gr\x81\xE1" "e \xC9\xCD\xBB \xFA");
  auto bad = parseScriptChecked("text 0 0 7 \"€\"\n");
  ASSERT_FALSE(bad.error);
  EXPECT_THROW(toCp437(bad.commands[0].args[3]), ScriptError);
}

}  // namespace
}  // namespace host
