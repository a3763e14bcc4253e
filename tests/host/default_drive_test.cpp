// The drive dumpo-pc lays out without --drive, and its DUMINS.BAT run by
// the command interpreter: it starts INSTALL, comes back to WEITER after
// an installation tail, and says so when INSTALL.EXE is missing.
#include <string>

#include "host/default_drive.h"
#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

constexpr const char* kFirstFiveLines =
    "@ECHO OFF\r\n"
    ":WEITER\r\n"
    "IF NOT EXIST INSTALL.EXE GOTO FEHLER\r\n"
    "INSTALL\r\n"
    "REM Ab hier schreibt INSTALL\r\n";

class DefaultDrive : public DosFixture {
 protected:
  // Lays out a default drive next to the test's drive folder and gives
  // the test's drive its batch files.
  fs::path layOut() {
    fs::path laid = host::layOutDefaultDrive(parent / "out");
    for (const char* name : {"DUMINS.BAT", "AUTOEXEC.BAT"}) fs::copy_file(laid / name, drive / name);
    return laid;
  }
  std::string dumins() { return readHostFile(drive / "DUMINS.BAT"); }
  std::string endingTail() { return std::string(host::kDuminsBat).substr(std::string(kFirstFiveLines).size()); }
};

TEST_F(DefaultDrive, HoldsTheBatchFilesAndNothingOld) {
  fs::create_directories(parent / "out" / "drive-c");
  writeHostFile(parent / "out" / "drive-c" / "OLD.TXT", "from an earlier session");
  fs::path laid = layOut();
  EXPECT_EQ(laid, parent / "out" / "drive-c");
  EXPECT_FALSE(fs::exists(laid / "OLD.TXT"));
  EXPECT_EQ(readHostFile(laid / "DUMINS.BAT").rfind(kFirstFiveLines, 0), 0u);
  EXPECT_EQ(readHostFile(laid / "DUMINS.BAT"), host::kDuminsBat);
  EXPECT_TRUE(fs::exists(laid / "AUTOEXEC.BAT"));
}

TEST_F(DefaultDrive, DuminsReportsAMissingInstall) {
  layOut();
  boot();
  EXPECT_EQ(dos->runCommandLine("DUMINS"), 0);
  EXPECT_EQ(stdoutText(), "Das Installationprogramm \"INSTALL.EXE\" konnte nicht gefunden werden!\r\n");
  EXPECT_EQ(dumins(), host::kDuminsBat);
}

// First run: an installation tail that loads a "driver" and jumps back to
// WEITER; second run: the ending tail again, and the batch ends.
TEST_F(DefaultDrive, DuminsStartsInstallAndFollowsTheTailItWrote) {
  layOut();
  int runs = 0;
  addProgram("INSTALL.EXE", [&](Machine&, Regs&) {
    ++runs;
    std::string tail = runs == 1 ? "CD\\\r\nECHO im Speicher\r\nGOTO WEITER\r\n" : endingTail();
    writeHostFile(drive / "DUMINS.BAT", kFirstFiveLines + tail);
  });
  boot();
  EXPECT_EQ(dos->runCommandLine("DUMINS"), 0);
  EXPECT_EQ(stdoutText(), "im Speicher\r\n");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dumins(), host::kDuminsBat);
}

}  // namespace
}  // namespace pc::testing
