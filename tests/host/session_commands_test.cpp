// The session's commands: the table holds every command the script
// reference names, each with its usage and kind; what a wrong number of
// words, a wrong word, an unknown name or a set-up command too late is
// told, word for word; when the PC is powered on for a command that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/script.h"
#include "host/session.h"
#include "host/session_command.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string scriptReference() {
  std::ifstream in(fs::path(DUMPO_TEST_DATA) / ".." / "docs" / "session-scripts.md", std::ios::binary);
  EXPECT_TRUE(in) << "docs/session-scripts.md";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A command the reference's tables name, and the section it is in.
struct DocumentedCommand {
  std::string name;
  std::string section;
};

// The first word of each backticked piece in the first cell of a table
// row: "| `out PORT VALUE`, `in PORT` | ..." names out and in.
void addCommandsOfRow(const std::string& row, const std::string& section, std::vector<DocumentedCommand>& out) {
  size_t cellEnd = 1;
  while (cellEnd < row.size() && !(row[cellEnd] == '|' && row[cellEnd - 1] != '\\')) ++cellEnd;
  std::string cell = row.substr(1, cellEnd - 1);
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
    size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    std::string piece = cell.substr(open + 1, close - open - 1);
    out.push_back({piece.substr(0, piece.find(' ')), section});
    open = close;
  }
}

std::vector<DocumentedCommand> documentedCommands() {
  std::vector<DocumentedCommand> commands;
  std::istringstream lines(scriptReference());
  std::string section;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("## ", 0) == 0) section = line.substr(3);
    if (line.rfind("| `", 0) == 0) addCommandsOfRow(line, section, commands);
  }
  return commands;
}

TEST(CommandTable, HoldsEveryCommandOfTheReferenceWithTheKindOfItsSection) {
  std::vector<DocumentedCommand> documented = documentedCommands();
  ASSERT_GE(documented.size(), 40u) << "the reference's tables were not found";
  for (const auto& d : documented) {
    SCOPED_TRACE(d.name + " in " + d.section);
    const SessionCommand* row = findCommand(d.name);
    ASSERT_NE(row, nullptr);
    if (d.section.rfind("Machine set-up", 0) == 0) {
      EXPECT_EQ(row->kind, CommandKind::SetUp);
    } else if (d.section == "Trace") {
      EXPECT_EQ(row->kind, CommandKind::Anytime);
    } else {
      EXPECT_TRUE(row->kind == CommandKind::PowersOn || row->kind == CommandKind::Key);
    }
  }
}

TEST(CommandTable, EveryRowIsDocumentedAndHasAUsageNamingIt) {
  std::string reference = scriptReference();
  std::set<std::string_view> names;
  for (const auto& row : Session::commands()) {
    std::string name(row.name);
    SCOPED_TRACE(name);
    EXPECT_TRUE(names.insert(row.name).second) << "a second row of the same name";
    EXPECT_FALSE(row.usage.empty());
    std::string usage(row.usage);
    bool named = usage.rfind(name + " ", 0) == 0 || usage == name || usage.find("| " + name + " ") != std::string::npos;
    EXPECT_TRUE(named) << usage;
    EXPECT_LE(row.leastWords, row.mostWords);
    EXPECT_NE(row.run, nullptr);
    EXPECT_EQ(row.checkWords != nullptr, row.kind == CommandKind::Key) << "key commands, and only they, check first";
    bool documented =
        reference.find("`" + name + " ") != std::string::npos || reference.find("`" + name + "`") != std::string::npos;
    EXPECT_TRUE(documented);
  }
}

TEST(CommandTable, TheKeyCommandsAreTheOnesAtMaySchedule) {
  std::set<std::string_view> keyCommands;
  for (const auto& row : Session::commands()) {
    if (row.kind == CommandKind::Key) keyCommands.insert(row.name);
  }
  EXPECT_EQ(keyCommands, (std::set<std::string_view>{"key", "type", "hold", "release", "alt-keypad"}));
  EXPECT_EQ(findCommand("fly"), nullptr);
  EXPECT_EQ(findCommand(""), nullptr);
}

class SessionCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("session_commands_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The error stream of a session that runs `script`.
  std::string errorsOf(const std::string& script) {
    ParseResult parsed = parseScriptChecked(script);
    EXPECT_FALSE(parsed.error) << script;
    std::ostringstream transcript, errors;
    Session session(SessionOptions{dir_, dir_ / "out", std::nullopt}, transcript);
    session.run(parsed.commands, errors);
    return errors.str();
  }
  bool poweredOn() const { return fs::exists(dir_ / "out" / "drive-c"); }

  fs::path dir_;
};

TEST_F(SessionCommands, EachFaultIsToldWordForWord) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"adapter", "line 1: usage: adapter mda|hgc|hgc+|cga|ega-mono|ega-color|ega-64\n"},
      {"adapter cga vga", "line 1: usage: adapter mda|hgc|hgc+|cga|ega-mono|ega-color|ega-64\n"},
      {"ega-memory", "line 1: usage: ega-memory 64|128|256\n"},
      {"ega-save-area", "line 1: usage: ega-save-area none|bios\n"},
      {"ega-save-area some", "line 1: usage: ega-save-area none|bios\n"},
      {"printer lpt1", "line 1: usage: printer PORT FILE [9-pin|24-pin] [append] [timeout-after N] [offline]\n"},
      {"clock", "line 1: usage: clock TICKS\n"},
      {"status\nclock 5", "line 2: clock is a set-up command: it must come before the PC is switched on\n"},
      {"status\nadapter", "line 2: adapter is a set-up command: it must come before the PC is switched on\n"},
      {"fly away", "line 1: unknown command \"fly\"\n"},
      {"mode", "line 1: usage: mode N\n"},
      {"display", "line 1: usage: display mono|color\n"},
      {"display grey", "line 1: usage: display mono|color\n"},
      {"page 1 2", "line 1: usage: page N\n"},
      {"cursor 1", "line 1: usage: cursor COL ROW\n"},
      {"text 0 0 7", "line 1: usage: text COL ROW ATTR \"TEXT\"\n"},
      {"fill 7", "line 1: usage: fill ATTR CHAR\n"},
      {"load-cells", "line 1: usage: load-cells FILE\n"},
      {"pixel 1 2", "line 1: usage: pixel X Y VALUE\n"},
      {"load-image", "line 1: usage: load-image FILE\n"},
      {"hercules", "line 1: usage: hercules graphics|text [page 0|1]\n"},
      {"hercules text page", "line 1: usage: hercules graphics|text [page 0|1]\n"},
      {"hercules text side 1", "line 1: usage: hercules graphics|text [page 0|1]\n"},
      {"hercules both", "line 1: usage: hercules graphics|text [page 0|1]\n"},
      {"poke 0040:0100", "line 1: usage: poke SEG:OFF BYTE...\n"},
      {"out 3D8", "line 1: usage: out PORT VALUE\n"},
      {"in", "line 1: usage: in PORT\n"},
      {"palette 1", "line 1: usage: palette REG VALUE\n"},
      {"run", "line 1: usage: run COMMAND LINE\n"},
      {"wait 1", "line 1: usage: wait\n"},
      {"hook", "line 1: usage: hook N | unhook N\n"},
      {"unhook 5 6", "line 1: usage: hook N | unhook N\n"},
      {"int", "line 1: usage: int N\n"},
      {"at tick 5", "line 1: usage: at printer-bytes N KEYCOMMAND | at tick N KEYCOMMAND\n"},
      {"at noon 5 key a", "line 1: at: printer-bytes or tick expected\n"},
      {"at tick 5 mode 3", "line 1: at: a key command is expected, not \"mode\"\n"},
      {"at tick 5 key", "line 1: usage: key NAME[+NAME...]\n"},
      {"at tick 5 hold", "line 1: usage: hold NAME...\n"},
      {"at tick 5 key nokey", "line 1: unknown key \"nokey\"\n"},
      {"key", "line 1: usage: key NAME[+NAME...]\n"},
      {"key a b", "line 1: usage: key NAME[+NAME...]\n"},
      {"type", "line 1: usage: type \"TEXT\"\n"},
      {"hold", "line 1: usage: hold NAME...\n"},
      {"release", "line 1: usage: release NAME...\n"},
      {"release a", "line 1: \"a\" is not a modifier key\n"},
      {"alt-keypad", "line 1: usage: alt-keypad N\n"},
      {"alt-keypad 300", "line 1: number 300 is out of range (at most 255)\n"},
      {"tones 1", "line 1: usage: tones\n"},
      {"printed", "line 1: usage: printed PORT\n"},
      {"screen all", "line 1: usage: screen\n"},
      {"save-screen", "line 1: usage: save-screen FILE [aspect]\n"},
      {"save-screen s.png wide", "line 1: usage: save-screen FILE [aspect]\n"},
      {"save-printout lpt1", "line 1: usage: save-printout PORT FILE.png|FILE.pdf [24|9] [max-pages N] [--paper P] [--dpi N]\n"},
      {"save-printout lpt1 a.png 9 max-pages 2 --paper a4 --dpi 90 3", "line 1: usage: save-printout PORT FILE.png|FILE.pdf [24|9] [max-pages N] [--paper P] [--dpi N]\n"},
      {"save-tones", "line 1: usage: save-tones FILE.wav\n"},
      {"status now", "line 1: usage: status\n"},
      {"memory all", "line 1: usage: memory\n"},
      {"vectors", "line 1: usage: vectors N...\n"},
      {"peek 0040:0100", "line 1: usage: peek SEG:OFF COUNT\n"},
      {"trace on", "line 1: usage: trace on|off CATEGORIES\n"},
      {"trace up int", "line 1: usage: trace on|off CATEGORIES\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(errorsOf(std::string(c.script) + "\n"), c.error);
  }
}

// A key command's words are checked before the PC is powered on; the
// other commands that need the PC power it on before their words.
TEST_F(SessionCommands, OnlyKeyCommandsAreCheckedBeforePowerOn) {
  struct Case {
    const char* script;
    bool poweredOn;
  } cases[] = {
      {"key nokey", false}, {"hold", false},         {"type", false},     {"alt-keypad 300", false},
      {"adapter", false},   {"trace up int", false}, {"fly away", false}, {"mode", true},
      {"at tick 5", true},  {"status now", true},    {"run", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    errorsOf(std::string(c.script) + "\n");
    EXPECT_EQ(poweredOn(), c.poweredOn);
  }
}

}  // namespace
}  // namespace host
