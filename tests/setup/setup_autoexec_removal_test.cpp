// Taking the driver lines out of AUTOEXEC.BAT: which lines are driver
// lines, what the copy keeps, and that the user's file is never lost.
#include "setup/autoexec_removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/setup/setup_fake_pc.h"

namespace setup {
namespace {

using testing::FakePc;
using testing::kTestPrefix;

TEST(DriverLine, OnlyTheFirstCapitalDCounts) {
  struct Case {
    const char* line;
    bool driver;
  };
  const std::vector<Case> cases = {
      {"Dumpo", true},
      {"REM Dumpo", true},
      {"call Dumpo /x", true},
      {"xDumpoy", true},
      {"DUMPO24H CGA LPT1", false},  // its first capital D is followed by capitals
      {"dumpo", false},
      {"Dump", false},               // too few characters after the D
      {"Dir Dumpo", false},          // the first capital D starts another word
      {"", false},
      {"ECHO nothing", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isDriverLine(c.line), c.driver) << c.line;
}

class RemovalTest : public ::testing::Test {
 protected:
  FakePc pc;
  pc::guest::DosClient dos{pc.machine, kTestPrefix};
  FileIO io{dos};

  void givenAutoexec(const std::string& bytes, bool readOnly = false) {
    pc.dos.files["AUTOEXEC.BAT"] = testing::FakeFile{bytes, readOnly};
  }
  std::string autoexec() { return pc.dos.files.at("AUTOEXEC.BAT").bytes; }
};

TEST_F(RemovalTest, TheCopyKeepsEveryOtherLineWithCrLf) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    RemovalResult result;
  };
  const std::string longLine = "ECHO " + std::string(300, 'x') + " DONE Dumpo";  // first D starts DONE
  const std::string longDriver = std::string(280, 'x') + "Dumpo";
  const std::vector<Case> cases = {
      {"two driver lines", "@ECHO OFF\r\nDumpo\r\nPATH C:\\\r\nDumpo\r\n\x1A",
       "@ECHO OFF\r\nPATH C:\\\r\n\x1A", RemovalResult::Removed},
      {"none", "@ECHO OFF\r\nDUMPO24H CGA LPT1\r\n", "@ECHO OFF\r\nDUMPO24H CGA LPT1\r\n\x1A",
       RemovalResult::NotFound},
      {"empty lines stay", "A\r\n\r\nDumpo\r\n\r\nB\r\n", "A\r\n\r\n\r\nB\r\n\x1A", RemovalResult::Removed},
      {"CR alone and LF alone", "A\rB\nDumpo\rC\n", "A\r\nB\r\nC\r\n\x1A", RemovalResult::Removed},
      {"1Ah in the middle ends the copy", "A\r\nDumpo\r\nB\x1A" "C\r\nDumpo\r\n", "A\r\nB\r\n\x1A",
       RemovalResult::Removed},
      {"last line without line end", "Dumpo\r\nLAST", "LAST\r\n\x1A", RemovalResult::Removed},
      {"last line a driver line without end", "A\r\nREM Dumpo", "A\r\n\x1A", RemovalResult::Removed},
      {"only driver lines", "Dumpo\r\nDumpo\r\n", "", RemovalResult::Removed},
      {"empty file", "", "", RemovalResult::NotFound},
      {"long line survives whole", longLine + "\r\nDumpo\r\n", longLine + "\r\n\x1A", RemovalResult::Removed},
      {"long driver line", "A\r\n" + longDriver + "\r\nB\r\n", "A\r\nB\r\n\x1A", RemovalResult::Removed},
  };
  for (const Case& c : cases) {
    givenAutoexec(c.before);
    EXPECT_EQ(removeDriverLines(io), c.result) << c.what;
    EXPECT_EQ(autoexec(), c.after) << c.what;
    EXPECT_EQ(pc.dos.files.count("AUTOEXEC.$$$"), 0u) << c.what;
    EXPECT_EQ(pc.dos.openHandles(), 0) << c.what;
  }
}

TEST_F(RemovalTest, AnOldTemporaryFileIsCutToTheNewContent) {
  pc.dos.files["AUTOEXEC.$$$"] = testing::FakeFile{std::string(500, 'o'), false};
  givenAutoexec("Dumpo\r\n");
  EXPECT_EQ(removeDriverLines(io), RemovalResult::Removed);
  EXPECT_EQ(autoexec(), "");
}

TEST_F(RemovalTest, MissingOrReadOnlyAutoexecIsNotPresent) {
  EXPECT_EQ(removeDriverLines(io), RemovalResult::NoAutoexec);
  givenAutoexec("Dumpo\r\n", true);
  EXPECT_EQ(removeDriverLines(io), RemovalResult::NoAutoexec);
  EXPECT_EQ(autoexec(), "Dumpo\r\n");
  EXPECT_EQ(pc.dos.files.count("AUTOEXEC.$$$"), 0u);
}

TEST_F(RemovalTest, AnIncompleteCopyNeverReplacesTheUsersFile) {
  const std::string original = "@ECHO OFF\r\nDumpo\r\nPATH C:\\\r\nSET A=1\r\n";
  struct Case {
    const char* what;
    void (*arrange)(testing::FakeDos&);
  };
  const std::vector<Case> cases = {
      {"the disk fills up",
       [](testing::FakeDos& d) {
         d.failWritesTo = "AUTOEXEC.$$$";
         d.failAfterBytes = 15;
       }},
      {"only the end mark fails",
       [](testing::FakeDos& d) {
         d.failWritesTo = "AUTOEXEC.$$$";
         d.failAfterBytes = 29;
       }},
      {"reading fails",
       [](testing::FakeDos& d) {
         d.failReadsOf = true;
         d.failReadName = "AUTOEXEC.BAT";
       }},
      {"the copy cannot be created",
       [](testing::FakeDos& d) { d.files["AUTOEXEC.$$$"] = testing::FakeFile{"", true}; }},
  };
  for (const Case& c : cases) {
    FakePc fresh;
    pc::guest::DosClient d{fresh.machine, kTestPrefix};
    FileIO files{d};
    fresh.dos.files["AUTOEXEC.BAT"] = testing::FakeFile{original, false};
    c.arrange(fresh.dos);
    EXPECT_EQ(removeDriverLines(files), RemovalResult::OriginalKept) << c.what;
    EXPECT_EQ(fresh.dos.files.at("AUTOEXEC.BAT").bytes, original) << c.what;
    EXPECT_EQ(fresh.dos.openHandles(), 0) << c.what;
  }
}

TEST_F(RemovalTest, AFailedRenameLeavesTheNewContentInTheTemporaryFile) {
  givenAutoexec("A\r\nDumpo\r\n");
  pc.dos.failRename = true;
  EXPECT_EQ(removeDriverLines(io), RemovalResult::NotReplaced);
  EXPECT_EQ(pc.dos.files.at("AUTOEXEC.$$$").bytes, "A\r\n\x1A");
}

}  // namespace
}  // namespace setup

namespace setup {
namespace {

using testing::FakePc;
using testing::kTestPrefix;

// What a failure leaves on the drive: the user's file as it was, and no
// \AUTOEXEC.$$$ that a user could take for a copy of it. A read-only
// \AUTOEXEC.$$$ of the user's was never INSTALL's copy and stays.
TEST(RemovalFailure, NoIncompleteCopyIsLeftBehind) {
  const std::string original = "@ECHO OFF\r\nDumpo\r\nPATH C:\\\r\nSET A=1\r\n";
  struct Case {
    const char* what;
    void (*arrange)(testing::FakeDos&);
    bool copyStays;
  };
  const std::vector<Case> cases = {
      {"the disk is full at once", [](testing::FakeDos& d) { d.failWritesTo = "AUTOEXEC.$$$"; }, false},
      {"the disk fills up within a line",
       [](testing::FakeDos& d) {
         d.failWritesTo = "AUTOEXEC.$$$";
         d.failAfterBytes = 15;
       },
       false},
      {"only the end mark fails",
       [](testing::FakeDos& d) {
         d.failWritesTo = "AUTOEXEC.$$$";
         d.failAfterBytes = 29;
       },
       false},
      {"an old copy is cut and the disk is full",
       [](testing::FakeDos& d) {
         d.files["AUTOEXEC.$$$"] = testing::FakeFile{std::string(100, 'o'), false};
         d.failWritesTo = "AUTOEXEC.$$$";
         d.failAfterBytes = 4;
       },
       false},
      {"reading fails",
       [](testing::FakeDos& d) {
         d.failReadsOf = true;
         d.failReadName = "AUTOEXEC.BAT";
       },
       false},
      {"a read-only copy of the user's",
       [](testing::FakeDos& d) { d.files["AUTOEXEC.$$$"] = testing::FakeFile{"mine", true}; }, true},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc::guest::DosClient dos{pc.machine, kTestPrefix};
    FileIO files{dos};
    pc.dos.files["AUTOEXEC.BAT"] = testing::FakeFile{original, false};
    c.arrange(pc.dos);
    EXPECT_EQ(removeDriverLines(files), RemovalResult::OriginalKept) << c.what;
    EXPECT_EQ(pc.dos.files.at("AUTOEXEC.BAT").bytes, original) << c.what;
    EXPECT_EQ(pc.dos.files.count("AUTOEXEC.$$$"), c.copyStays ? 1u : 0u) << c.what;
    EXPECT_EQ(pc.dos.openHandles(), 0) << c.what;
  }
}

// The original is deleted before the rename; when the rename then fails,
// the result says where the new content really is, as the drive shows it.
TEST(RemovalFailure, AFailedRenameIsReportedAsTheDriveStands) {
  struct Case {
    const char* what;
    void (*meanwhile)(testing::FakeDos&);
    RemovalResult result;
    bool autoexecThere;
  };
  const std::vector<Case> cases = {
      {"the rename is refused", [](testing::FakeDos& d) { d.failRename = true; }, RemovalResult::NotReplaced,
       false},
      {"another writer renamed the copy",
       [](testing::FakeDos& d) {
         d.files["AUTOEXEC.BAT"] = d.files.at("AUTOEXEC.$$$");
         d.files.erase("AUTOEXEC.$$$");
       },
       RemovalResult::ReplacedMeanwhile, true},
      {"another writer deleted the copy", [](testing::FakeDos& d) { d.files.erase("AUTOEXEC.$$$"); },
       RemovalResult::CopyLost, false},
  };
  for (const Case& c : cases) {
    FakePc pc;
    pc::guest::DosClient dos{pc.machine, kTestPrefix};
    FileIO files{dos};
    pc.dos.files["AUTOEXEC.BAT"] = testing::FakeFile{"A\r\nDumpo\r\n", false};
    testing::FakeDos& fake = pc.dos;
    pc.dos.duringRename = [&fake, &c] { c.meanwhile(fake); };
    EXPECT_EQ(removeDriverLines(files), c.result) << c.what;
    EXPECT_EQ(pc.dos.files.count("AUTOEXEC.BAT"), c.autoexecThere ? 1u : 0u) << c.what;
    EXPECT_EQ(pc.dos.openHandles(), 0) << c.what;
  }
}

}  // namespace
}  // namespace setup
