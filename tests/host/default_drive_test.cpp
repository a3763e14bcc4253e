// The drive dumpo-pc lays out without --drive, and its DUMINS.BAT run by
// the command interpreter: it starts INSTALL, comes back to WEITER after
// an installation tail, and says so when INSTALL.EXE is missing.
#include <set>
#include <string>

#include "host/default_drive.h"
#include "host/png_reader.h"
#include "platform/video/display_image.h"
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

// The sample files come out the same, byte for byte, at every lay-out, and
// each picture holds only colours its mode shows as they are.
TEST_F(DefaultDrive, SampleFilesAreTheSameEveryTimeAndFitTheirModes) {
  fs::path first = host::layOutDefaultDrive(parent / "first");
  fs::path second = host::layOutDefaultDrive(parent / "second");
  for (const char* name : {"RECHNUNG.TXT", "CGA.PNG", "EGA.PNG"}) {
    EXPECT_EQ(readHostFile(first / name), readHostFile(second / name)) << name;
    EXPECT_LT(fs::file_size(first / name), 8000u) << name;
  }
  // The mode name is a plain pointer here: GCC 12 at -O3 takes a
  // std::string inside this table for one that may be uninitialised.
  const struct {
    const char* name;
    const char* modeName;
    int width;
    int height;
    std::set<uint32_t> colours;
  } pictures[] = {
      {"CGA.PNG", "mode 4", 320, 200, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
      {"EGA.PNG", "mode 10h", 640, 350, {}},
  };
  for (const auto& p : pictures) {
    std::set<uint32_t> allowed = p.colours;
    if (allowed.empty()) {
      for (int c = 0; c < 16; ++c) allowed.insert(pc::rgbOf16(c));
    }
    pc::DisplayImage image = host::decodePng(readHostFile(first / p.name), p.name,
                                             pc::ImageFormat{p.modeName, p.width, p.height});
    std::set<uint32_t> used(image.rgb.begin(), image.rgb.end());
    for (uint32_t c : used) EXPECT_TRUE(allowed.count(c)) << p.name << std::hex << " has " << c;
    EXPECT_GE(used.size(), 4u) << p.name;
  }
}

// The invoice: code page 437 (box characters, umlauts), CR LF lines that
// fit 80 columns, and the total that TYPE shows.
TEST_F(DefaultDrive, TheInvoiceIsATextOfItsTime) {
  std::string text = readHostFile(layOut() / "RECHNUNG.TXT");
  EXPECT_NE(text.find("\xDA\xC4"), std::string::npos) << "a table drawn in box characters";
  EXPECT_NE(text.find("Mehrwertsteuer"), std::string::npos);
  EXPECT_NE(text.find("1.259,13"), std::string::npos);
  EXPECT_NE(text.find("zuz\x81glich"), std::string::npos);
  size_t lines = 0;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
    EXPECT_LE(end - at, 80u) << "line " << lines + 1;
    EXPECT_EQ(text.substr(at, end - at).find('\n'), std::string::npos);
  }
  EXPECT_EQ(text.size() - text.rfind("\r\n"), 2u) << "the last line ends in CR LF";
  EXPECT_GE(lines, 30u);
  EXPECT_LE(lines, 40u);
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
