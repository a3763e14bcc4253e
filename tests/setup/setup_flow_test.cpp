// Whole runs of INSTALL on the stand-in PC: the start screen, the end of
// the program, and the actions whose failures only a stand-in can provoke.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "setup/dum_const.h"
#include "setup/memory_layout.h"
#include "setup/program.h"
#include "tests/setup/setup_fake_pc.h"

namespace setup {
namespace {

using testing::FakePc;
using testing::kTestPrefix;

const std::string kDuminsHead =
    "@ECHO OFF\r\n:WEITER\r\nIF NOT EXIST INSTALL.EXE GOTO FEHLER\r\nINSTALL\r\nREM\r\n";
const std::string kEndingTail =
    "GOTO ENDE\r\n:FEHLER\r\nECHO Das Installationprogramm \"INSTALL.EXE\" konnte nicht gefunden "
    "werden!\r\n:ENDE\r\n\x1A";

class FlowTest : public ::testing::Test {
 protected:
  std::optional<uint8_t> exitCode;
  bool keysRanOut = false;

  void run(FakePc& pc) {
    pc::ProgramInfo program = installProgram();
    pc::Regs r;
    r.ds = r.es = kTestPrefix;
    exitCode.reset();
    keysRanOut = false;
    try {
      program.main(pc.machine, r);
    } catch (const testing::ProgramExit& e) {
      exitCode = e.code;
    } catch (const testing::NoMoreKeys&) {
      keysRanOut = true;
    }
  }
  static void givenDumins(FakePc& pc, const std::string& dir = "") {
    pc.dos.files[dir.empty() ? "DUMINS.BAT" : dir + "\\DUMINS.BAT"] = testing::FakeFile{kDuminsHead + "OLD\r\n", false};
  }
};

TEST_F(FlowTest, StartScreenInBothModes) {
  struct Case {
    uint8_t mode;
    const char* commandLine;
    uint8_t frameAttr, selectAttr;
  };
  for (const Case& c : {Case{3, "DUMPO24H CGA LPT1", 0x03, 0x78}, Case{7, "DUMPO24H HGC LPT1", 0x07, 0x70}}) {
    FakePc pc(c.mode);
    run(pc);
    ASSERT_TRUE(keysRanOut);
    testing::FakeVideo& v = pc.video;
    EXPECT_EQ(v.rowText(0, 0).substr(16, kTitle.size()), kTitle) << "title centred on row 0";
    EXPECT_EQ(v.charAt(0, 0, 1), 0xDA);
    EXPECT_EQ(v.charAt(0, 79, 1), 0xBF);
    EXPECT_EQ(v.charAt(0, 0, 23), 0xC0);
    EXPECT_EQ(v.charAt(0, 79, 23), 0xD9);
    EXPECT_EQ(v.charAt(0, 0, 12), 0xB3);
    EXPECT_EQ(v.attrAt(0, 0, 12), c.frameAttr);
    EXPECT_EQ(v.rowText(0, 3).substr(28, 22), "       BEENDEN        ");
    EXPECT_EQ(v.attrAt(0, 28, 3), c.selectAttr) << "BEENDEN highlighted";
    EXPECT_EQ(v.rowText(0, 9).substr(28, 22), "      Entfernen       ");
    EXPECT_EQ(v.charAt(0, 26, 2), 0xDA);
    EXPECT_EQ(v.charAt(0, 51, 10), 0xD9);
    EXPECT_EQ(v.rowText(0, 22).substr(2, 16), "Befehls-Zeile > ");
    EXPECT_EQ(v.rowText(0, 22).substr(18, 17), c.commandLine);
    EXPECT_EQ(v.cursorShape, 0x2028) << "the cursor is hidden";
  }
}

TEST_F(FlowTest, QuitWritesTheEndingTailAndSetsTheStartModeAgain) {
  FakePc pc(2);
  givenDumins(pc);
  pc.dos.pressEnter();
  run(pc);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(pc.dos.files["DUMINS.BAT"].bytes, kDuminsHead + kEndingTail);
  EXPECT_EQ(pc.video.modesSet, (std::vector<uint8_t>{3, 2}));
  EXPECT_EQ(pc.dos.resizes, (std::vector<uint16_t>{uint16_t(0x10 + layout::kImageParagraphs)}));
  EXPECT_EQ(pc.dos.openHandles(), 0);
}

TEST_F(FlowTest, QuitWithoutDuminsCreatesNothing) {
  FakePc pc;
  pc.dos.pressEnter();
  run(pc);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(pc.dos.files.empty());
}

TEST_F(FlowTest, InstallationInMemoryHandsTheDriverToTheBatchFile) {
  FakePc pc;
  pc.dos.currentDirectory = "UTIL\\DRUCK";
  givenDumins(pc, "UTIL\\DRUCK");
  pc.dos.pressDown(5);
  pc.dos.pressEnter();  // Installation
  pc.dos.pressEnter();  // in memory
  run(pc);
  EXPECT_EQ(exitCode, 0) << "the program ends at once";
  EXPECT_EQ(pc.dos.files["UTIL\\DRUCK\\DUMINS.BAT"].bytes,
            kDuminsHead + "CD\\UTIL\\DRUCK\r\nDUMPO24H CGA LPT1\r\nPAUSE\r\nGOTO WEITER\r\n\x1A");
  EXPECT_EQ(pc.video.modesSet, (std::vector<uint8_t>{3, 3}));
}

TEST_F(FlowTest, AFailedWriteIsReportedInsteadOfSuccess) {
  struct Case {
    const char* what;
    bool dumpoReadOnly;
    std::string failWritesTo;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"all written", false, "", kWriteDone},
      {"\\DUMPO.BAT read-only", true, "", kDumpoBatWriteFailed},
      {"AUTOEXEC.BAT full", false, "AUTOEXEC.BAT", kAutoexecWriteFailed},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc.dos.files["AUTOEXEC.BAT"] = testing::FakeFile{"PATH C:\\\r\n", false};
    if (c.dumpoReadOnly) pc.dos.files["DUMPO.BAT"] = testing::FakeFile{"old", true};
    pc.dos.failWritesTo = c.failWritesTo;
    pc.dos.failAfterBytes = 12;
    pc.dos.pressDown(5);
    pc.dos.pressEnter();
    pc.dos.pressDown();
    pc.dos.pressEnter();  // in AUTOEXEC.BAT
    pc.dos.pressEnter();  // the key after the message
    run(pc);
    EXPECT_TRUE(keysRanOut);
    EXPECT_EQ(pc.video.rowText(1, 0).substr(0, c.message.size()), c.message) << c.what;
    EXPECT_EQ(pc.video.rowText(1, 2).substr(0, kKeyPrompt.size()), kKeyPrompt) << c.what;
    EXPECT_EQ(pc.video.activePage(), 0) << "the menu screen is back";
    EXPECT_EQ(pc.dos.openHandles(), 0) << c.what;
  }
}

TEST_F(FlowTest, TheRemovalFromAutoexecTellsWhatBecameOfTheFile) {
  struct Case {
    const char* what;
    void (*arrange)(testing::FakeDos&);
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"removed", [](testing::FakeDos&) {}, kDriverLinesRemoved},
      {"copy incomplete",
       [](testing::FakeDos& d) {
         d.failWritesTo = "AUTOEXEC.$$$";
         d.failAfterBytes = 3;
       },
       kAutoexecKept},
      {"not replaced", [](testing::FakeDos& d) { d.failRename = true; }, kAutoexecNotReplaced},
      {"the copy taken by another writer",
       [](testing::FakeDos& d) {
         d.duringRename = [&d] {
           d.files["AUTOEXEC.BAT"] = d.files.at("AUTOEXEC.$$$");
           d.files.erase("AUTOEXEC.$$$");
         };
       },
       kAutoexecReplacedMeanwhile},
      {"the copy deleted by another writer",
       [](testing::FakeDos& d) { d.duringRename = [&d] { d.files.erase("AUTOEXEC.$$$"); }; }, kAutoexecCopyLost},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc.dos.files["AUTOEXEC.BAT"] = testing::FakeFile{"PATH C:\\\r\nDumpo\r\n", false};
    c.arrange(pc.dos);
    pc.dos.pressDown(6);
    pc.dos.pressEnter();
    pc.dos.pressDown();
    pc.dos.pressEnter();
    run(pc);
    EXPECT_EQ(pc.video.rowText(1, 0).substr(0, c.message.size()), c.message) << c.what;
  }
}

TEST_F(FlowTest, RemovalFromMemory) {
  struct Case {
    const char* what;
    bool commandCom;
    std::optional<uint16_t> execError;
    std::string_view message;  // first text on the second screen
    std::optional<uint8_t> exitCode;
  };
  const std::vector<Case> cases = {
      {"no interpreter", false, std::nullopt, kNoCommandCom, std::nullopt},
      {"start fails", true, uint16_t(8), kExecNoMemory, uint8_t(8)},
      {"driver removed", true, std::nullopt, "DRIVER SAYS", std::nullopt},
  };
  for (const Case& c : cases) {
    FakePc pc;
    givenDumins(pc);
    if (c.commandCom) pc.dos.files["COMMAND.COM"] = testing::FakeFile{"x", false};
    pc.dos.execError = c.execError;
    pc.dos.duringExec = [&pc] {
      const char* text = "DRIVER SAYS\r\n";
      for (const char* p = text; *p; ++p) {
        pc::Regs r;
        r.setAh(0x0E);
        r.setAl(uint8_t(*p));
        r.setBh(pc.video.activePage());
        pc.machine.intr(0x10, r);
      }
    };
    pc.dos.pressDown(6);
    pc.dos.pressEnter();  // Entfernen
    pc.dos.pressEnter();  // from memory
    pc.dos.pressEnter();  // 24-pin
    pc.dos.pressEnter();  // the key after the message
    run(pc);
    EXPECT_EQ(exitCode, c.exitCode) << c.what;
    EXPECT_EQ(pc.video.rowText(1, 0).substr(0, c.message.size()), c.message) << c.what;
    if (c.exitCode) {
      EXPECT_EQ(pc.video.modesSet, (std::vector<uint8_t>{3})) << "the mode is not set back";
      EXPECT_EQ(pc.dos.files["DUMINS.BAT"].bytes, kDuminsHead + "OLD\r\n") << "the tail is not reset";
      EXPECT_EQ(pc.video.activePage(), 1) << "the message stays on the second screen";
    } else {
      EXPECT_TRUE(keysRanOut);
      EXPECT_EQ(pc.video.activePage(), 0);
    }
  }
}

TEST_F(FlowTest, TheDriverMessageIsFollowedByThePromptTwoRowsFurther) {
  FakePc pc;
  pc.dos.files["COMMAND.COM"] = testing::FakeFile{"x", false};
  pc.dos.duringExec = [&pc] {
    for (char ch : std::string("REMOVED\r\n")) {
      pc::Regs r;
      r.setAh(0x0E);
      r.setAl(uint8_t(ch));
      r.setBh(1);
      pc.machine.intr(0x10, r);
    }
  };
  pc.dos.pressDown(6);
  pc.dos.pressEnter();
  pc.dos.pressEnter();
  pc.dos.pressDown();
  pc.dos.pressEnter();  // 9-pin
  pc.dos.pressEnter();
  run(pc);
  ASSERT_EQ(pc.dos.execs.size(), 1u);
  EXPECT_EQ(pc.dos.execs[0].tail, "\x11/C DUMPO9  REMOVE\r");
  EXPECT_EQ(pc.video.rowText(1, 0).substr(0, 8), "REMOVED ");
  EXPECT_EQ(pc.video.rowText(1, 3).substr(0, kKeyPrompt.size()), kKeyPrompt);
}

}  // namespace
}  // namespace setup
