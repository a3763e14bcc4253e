// Starting the command interpreter: the command tail and parameter block
// it gets, and what the user sees when the start fails.
#include "setup/inst_mem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/dum_const.h"
#include "setup/install_actions.h"
#include "tests/setup/setup_fake_pc.h"

namespace setup {
namespace {

using testing::FakePc;
using testing::kTestPrefix;

TEST(InstMemTest, TheRemovalStartsTheInterpreterWithACountedTail) {
  struct Case {
    int printerClass;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {0, "\x13/C DUMPO24H  REMOVE\r"},
      {1, "\x11/C DUMPO9  REMOVE\r"},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc::guest::DosClient dos{pc.machine, kTestPrefix};
    InstMem instMem{dos};
    EXPECT_EQ(instMem.runCommand(removalCommand(c.printerClass)), 0);
    ASSERT_EQ(pc.dos.execs.size(), 1u);
    const testing::ExecCall& e = pc.dos.execs[0];
    EXPECT_EQ(e.program, "\\COMMAND.COM");
    EXPECT_EQ(e.tail, c.tail);
    EXPECT_EQ(e.environment, 0) << "the child gets a copy of the environment";
    const std::string blankFcb = std::string(1, '\0') + std::string(11, ' ') + std::string(4, '\0');
    EXPECT_EQ(e.fcb1, blankFcb);
    EXPECT_EQ(e.fcb2, blankFcb);
  }
}

TEST(InstMemTest, EachDosErrorHasItsMessageAndEndsTheProgram) {
  struct Case {
    uint16_t code;
    std::string_view message;
    uint8_t exitCode;
  };
  const std::vector<Case> cases = {
      {1, kExecBadFunction, 1}, {2, kExecFileNotFound, 2}, {3, kExecPathNotFound, 3},
      {8, kExecNoMemory, 8},    {5, kExecOtherError, 5},   {0x100, kExecOtherError, 0xFF},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc::guest::DosClient dos{pc.machine, kTestPrefix};
    InstMem instMem{dos};
    Textaus screen{pc.machine, kTestPrefix};
    screen.initScreen();
    pc.dos.execError = c.code;
    uint16_t code = instMem.runCommand("X");
    EXPECT_EQ(code, c.code);
    screen.gotoXY(0, 3);
    try {
      showExecError(screen, dos, code);
      ADD_FAILURE() << "the program went on after error " << c.code;
    } catch (const testing::ProgramExit& e) {
      EXPECT_EQ(e.code, c.exitCode);
    }
    EXPECT_EQ(pc.video.rowText(0, 3).substr(0, c.message.size()), c.message);
  }
}

TEST(InstMemTest, NoErrorDoesNothing) {
  FakePc pc;
  pc::guest::DosClient dos{pc.machine, kTestPrefix};
  Textaus screen{pc.machine, kTestPrefix};
  EXPECT_NO_THROW(showExecError(screen, dos, 0));
  EXPECT_FALSE(pc.dos.exitCode.has_value());
}

}  // namespace
}  // namespace setup
