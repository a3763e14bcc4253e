// INSTALL on a whole simulated PC with its real DOS and BIOS: the files it
// leaves on the drive, byte for byte, and the messages of the cases that
// need a read-only file on the host.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/key_commands.h"
#include "platform/pc.h"
#include "setup/program.h"
#include "setup/textaus.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

const std::string kDuminsHead =
    "@ECHO OFF\r\n:WEITER\r\nIF NOT EXIST INSTALL.EXE GOTO FEHLER\r\nINSTALL\r\nREM Ab hier schreibt INSTALL\r\n";
const std::string kEndingTail =
    "GOTO ENDE\r\n:FEHLER\r\nECHO Das Installationprogramm \"INSTALL.EXE\" konnte nicht gefunden "
    "werden!\r\n:ENDE\r\n\x1A";

class SetupOnPc : public ::testing::Test {
 protected:
  fs::path drive;
  std::function<void(pc::Pc&)> afterPowerOn;

  void SetUp() override {
    // One folder per process: the tests of this file run in parallel.
    drive = fs::temp_directory_path() / ("dumpo-setup-pc-test-" + std::to_string(::getpid())) /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(drive);
    fs::create_directories(drive);
  }
  void TearDown() override {
    // Read-only files would stay behind otherwise.
    for (const auto& entry : fs::recursive_directory_iterator(drive)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::remove_all(drive);
    std::error_code notEmpty;
    fs::remove(drive.parent_path(), notEmpty);
  }

  void givenFile(const std::string& name, const std::string& bytes) {
    fs::create_directories((drive / name).parent_path());
    std::ofstream(drive / name, std::ios::binary) << bytes;
  }
  void makeReadOnly(const std::string& name) {
    fs::permissions(drive / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  std::string fileOf(const std::string& name) {
    std::ifstream in(drive / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs the command lines one after another with the keys queued; the run
  // stops where the PC waits for a key that was not given. Returns the
  // screen shown then.
  std::vector<std::string> run(const std::vector<std::string>& lines, const std::vector<std::string>& keys,
                               const std::function<void(pc::Pc&)>& prepare = nullptr) {
    pc::PcConfig config;
    config.video.adapters = {pc::AdapterKind::Cga};
    config.driveRoot = drive;
    pc::Pc machine(config);
    machine.dos().registerProgram(installProgram());
    if (prepare) prepare(machine);
    machine.powerOn();
    machine.machine().setHostHooks(pc::HostHooks{[] { throw pc::SessionEnded{}; }, nullptr, nullptr});
    if (afterPowerOn) afterPowerOn(machine);
    for (const std::string& k : keys) {
      host::KeyPress press = host::keyPressOf(k);
      machine.keyboard().pressKey(press.key, press.modifiers);
    }
    try {
      for (const std::string& line : lines) machine.dos().runCommandLine(line);
    } catch (const pc::SessionEnded&) {
    }
    return machine.video().screenLines();
  }

  static std::vector<std::string> keysFor(std::initializer_list<std::pair<const char*, int>> presses) {
    std::vector<std::string> keys;
    for (const auto& [name, times] : presses)
      for (int i = 0; i < times; ++i) keys.emplace_back(name);
    return keys;
  }
  static bool shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const std::string& line : screen)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// Installation in AUTOEXEC.BAT: Installation, then the second item.
const auto kInstallInAutoexec = {std::pair{"down", 5}, {"enter", 1}, {"down", 1}, {"enter", 1}, {"space", 1}};

TEST_F(SetupOnPc, TwoInstallationsInAutoexecAndOneRemovalTakingBoth) {
  givenFile("DUMINS.BAT", kDuminsHead);
  givenFile("AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\\r\n");
  // The highlight stays on Installation after the first one.
  std::vector<std::string> keys = keysFor({{"down", 5}, {"enter", 1}, {"down", 1}, {"enter", 1}, {"space", 1},
                                           {"enter", 1}, {"down", 1}, {"enter", 1}, {"space", 1}});
  run({"DUMINS"}, keys);
  EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\\r\nDumpo\r\nDumpo\r\n\x1A");
  EXPECT_EQ(fileOf("DUMPO.BAT"), "CD\\\r\nDUMPO24H CGA LPT1\r\nCD\\\r\n\x1A");

  std::vector<std::string> screen = run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
  EXPECT_TRUE(shows(screen, "Print Screen aus der AUTOEXEC.BAT Datei gelöscht!"));
  EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\\r\n\x1A");
  EXPECT_FALSE(fs::exists(drive / "AUTOEXEC.$$$"));
  EXPECT_EQ(fileOf("DUMPO.BAT"), "CD\\\r\nDUMPO24H CGA LPT1\r\nCD\\\r\n\x1A") << "\\DUMPO.BAT is not changed";

  screen = run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
  EXPECT_TRUE(shows(screen, "Der Print Screen Befehl konnte nicht in AUTOEXEC.BAT gefunden werden!"));
}

TEST_F(SetupOnPc, TheRemovalCopiesEveryKindOfLine) {
  givenFile("DUMINS.BAT", kDuminsHead);
  givenFile("AUTOEXEC.BAT",
            "@ECHO OFF\r\n"
            "DUMPO24H CGA LPT1\r\n"  // starts the driver directly: not a driver line
            "REM Dumpo\r\n"
            "\r\n"
            "CR ONLY\r"
            "LF ONLY\n"
            "Dumpo\n" +
                std::string(300, 'x') + "\r\n"
                "LAST WITHOUT END");
  run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
  EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "@ECHO OFF\r\nDUMPO24H CGA LPT1\r\n\r\nCR ONLY\r\nLF ONLY\r\n" +
                                        std::string(300, 'x') + "\r\nLAST WITHOUT END\r\n\x1A");

  givenFile("AUTOEXEC.BAT", "A\r\nDumpo\r\nB\x1A" "C\r\n");
  run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
  EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "A\r\nB\r\n\x1A") << "1Ah ends the file";
}

TEST_F(SetupOnPc, AppendingAfterALastLineWithoutLineEnd) {
  givenFile("DUMINS.BAT", kDuminsHead);
  givenFile("AUTOEXEC.BAT", "PATH C:\\");
  run({"DUMINS"}, keysFor(kInstallInAutoexec));
  EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "PATH C:\\\r\nDumpo\r\n\x1A");
}

TEST_F(SetupOnPc, AReadOnlyAutoexecIsNotPresent) {
  givenFile("DUMINS.BAT", kDuminsHead);
  givenFile("AUTOEXEC.BAT", "Dumpo\r\n");
  makeReadOnly("AUTOEXEC.BAT");
  // Each run stops while the message is shown.
  for (const auto& k : {keysFor({{"down", 5}, {"enter", 1}, {"down", 1}, {"enter", 1}}),
                        keysFor({{"down", 6}, {"enter", 1}, {"down", 1}, {"enter", 1}})}) {
    std::vector<std::string> screen = run({"DUMINS"}, k);
    EXPECT_TRUE(shows(screen, "Die Datei AUTOEXEC.BAT ist auf dem aktivem Laufwerk nicht vorhanden!"));
    EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "Dumpo\r\n");
  }
  EXPECT_FALSE(fs::exists(drive / "DUMPO.BAT"));
  EXPECT_FALSE(fs::exists(drive / "AUTOEXEC.$$$"));
}

// A full disk as DOS has it: function 40h writes fewer bytes than asked.
// The copy of this AUTOEXEC.BAT takes 22 bytes with its 1Ah.
TEST_F(SetupOnPc, ARemovalOnAFullDiskKeepsTheFileAndLeavesNoPartialCopy) {
  const std::string original = "@ECHO OFF\r\nDumpo\r\nPATH C:\\\r\n";
  struct Case {
    uint64_t freeBytes;
    bool removed;
  };
  for (const Case& c : {Case{0, false}, Case{5, false}, Case{21, false}, Case{22, true}}) {
    givenFile("DUMINS.BAT", kDuminsHead);
    givenFile("AUTOEXEC.BAT", original);
    afterPowerOn = [&c](pc::Pc& machine) { machine.dos().limitFreeSpace(c.freeBytes); };
    std::vector<std::string> screen = run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
    if (c.removed) {
      EXPECT_TRUE(shows(screen, "Print Screen aus der AUTOEXEC.BAT Datei gelöscht!")) << c.freeBytes;
      EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\\r\n\x1A") << c.freeBytes;
    } else {
      EXPECT_TRUE(shows(screen, "Fehler beim Lesen oder Schreiben, AUTOEXEC.BAT wurde nicht verändert!"))
          << c.freeBytes;
      EXPECT_EQ(fileOf("AUTOEXEC.BAT"), original) << c.freeBytes;
    }
    EXPECT_FALSE(fs::exists(drive / "AUTOEXEC.$$$")) << c.freeBytes;
  }
}

// The appended line is whole or not there: a piece of it would run as a
// command of its own at the next start.
TEST_F(SetupOnPc, AnInstallationOnAFullDiskLeavesNoPieceOfTheLine) {
  struct Case {
    const char* what;
    std::string before;
    uint64_t freeBytes;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"no room at all", "PATH C:\\\r\n", 0, "PATH C:\\\r\n"},
      {"room for a piece of the line", "PATH C:\\\r\n", 3, "PATH C:\\\r\n\x1A"},
      {"room for half the line end of the last line", "PATH C:\\", 1, "PATH C:\\"},
  };
  for (const Case& c : cases) {
    givenFile("DUMINS.BAT", kDuminsHead);
    givenFile("AUTOEXEC.BAT", c.before);
    afterPowerOn = [&c](pc::Pc& machine) { machine.dos().limitFreeSpace(c.freeBytes); };
    std::vector<std::string> screen = run({"DUMINS"}, keysFor({{"down", 5}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
    EXPECT_TRUE(shows(screen, "Fehler beim Schreiben der Datei AUTOEXEC.BAT!")) << c.what;
    EXPECT_EQ(fileOf("AUTOEXEC.BAT"), c.after) << c.what;
  }
}

TEST_F(SetupOnPc, AReadOnlyDumpoBatIsReportedNotSuccess) {
  givenFile("DUMINS.BAT", kDuminsHead);
  givenFile("AUTOEXEC.BAT", "PATH C:\\\r\n");
  givenFile("DUMPO.BAT", "OLD\r\n");
  makeReadOnly("DUMPO.BAT");
  std::vector<std::string> screen = run({"DUMINS"}, keysFor({{"down", 5}, {"enter", 1}, {"down", 1}, {"enter", 1}}));
  EXPECT_TRUE(shows(screen, "Fehler beim Schreiben der Datei \\DUMPO.BAT!"));
  EXPECT_FALSE(shows(screen, "Schreibvorgang erfolgreich beendet."));
  EXPECT_EQ(fileOf("DUMPO.BAT"), "OLD\r\n");
}

TEST_F(SetupOnPc, AReadOnlyCommandComIsNotPresent) {
  givenFile("DUMINS.BAT", kDuminsHead);
  givenFile("COMMAND.COM", "not started");
  makeReadOnly("COMMAND.COM");
  std::vector<std::string> screen = run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 3}}));
  EXPECT_TRUE(shows(screen, "COMMAND.COM ist nicht auf dem aktiven Laufwerk vorhanden!"));
}

// The tail INSTALL hands to "\COMMAND.COM", seen on its way through
// interrupt 21h, and the command line the driver then gets from it.
TEST_F(SetupOnPc, TheRemovalFromMemoryReachesTheDriverThroughTheInterpreter) {
  givenFile("DUMINS.BAT", kDuminsHead);
  std::vector<std::string> programs;  // of every program start, in order
  std::vector<std::string> tails;     // their tails
  std::string driverTail;
  auto readTail = [](pc::Machine& m, uint16_t seg, uint16_t off) {
    std::string t;
    uint8_t count = m.read8(seg, off);
    for (int i = 0; i <= count + 1; ++i) t.push_back(char(m.read8(seg, uint16_t(off + i))));
    return t;
  };
  auto fakeDriver = [&](pc::Machine& m, pc::Regs& r) { driverTail = readTail(m, r.ds, 0x80); };
  afterPowerOn = [&](pc::Pc& machine) {
    pc::Machine& m = machine.machine();
    pc::FarPtr dos = m.vector(0x21);
    pc::FarPtr spy = m.registerRomRoutine([&m, dos, &tails, &programs, readTail](pc::Regs& r) {
      if (r.ah() == 0x4B) {
        std::string name;
        for (uint16_t i = r.dx; m.read8(r.ds, i) != 0; ++i) name.push_back(char(m.read8(r.ds, i)));
        programs.push_back(name);
        pc::FarPtr tail = m.readFar(r.es, uint16_t(r.bx + 2));
        tails.push_back(readTail(m, tail.segment, tail.offset));
      }
      m.callInterruptRoutine(dos, r);
    });
    m.setVector(0x21, spy);
  };
  run({"DUMINS"}, keysFor({{"down", 6}, {"enter", 3}, {"space", 1}, {"up", 6}, {"enter", 1}}),
      [&](pc::Pc& machine) {
        machine.dos().registerProgram(pc::ProgramInfo{"DUMPO24H.EXE", 0x10, fakeDriver, "MZ"});
      });
  // The host starts DUMINS, the interpreter INSTALL; INSTALL is the one
  // that names the interpreter by its root path.
  auto install = std::find(programs.begin(), programs.end(), "\\COMMAND.COM");
  ASSERT_NE(install, programs.end());
  EXPECT_EQ(tails[std::size_t(install - programs.begin())], "\x13/C DUMPO24H  REMOVE\r");
  EXPECT_EQ(driverTail, "\x08  REMOVE\r");
}

TEST_F(SetupOnPc, DuminsTails) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"ending tail behind five lines", kDuminsHead + "OLD\r\n", kDuminsHead + kEndingTail},
      {"a longer old tail is cut", kDuminsHead + std::string(20, 'L') + "\r\n" + std::string(2000, 'X'),
       kDuminsHead + kEndingTail},
      {"fewer than five lines: the tail follows the last",
       "@ECHO OFF\r\nINSTALL",
       "@ECHO OFF\r\nINSTALL\r\n" + kEndingTail},
  };
  for (const Case& c : cases) {
    givenFile("DUMINS.BAT", c.before);
    run({"DUMINS"}, {"enter"});
    EXPECT_EQ(fileOf("DUMINS.BAT"), c.after) << c.what;
  }
}

TEST_F(SetupOnPc, TheBatchFilesChangeToTheDirectoryInstallRanIn) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string folder;
    std::string cd;
  };
  const std::vector<Case> cases = {
      {"root", {"DUMINS"}, "", "CD\\"},
      {"subdirectory", {"CD UTIL\\DRUCK", "DUMINS"}, "UTIL/DRUCK/", "CD\\UTIL\\DRUCK"},
  };
  for (const Case& c : cases) {
    fs::remove_all(drive);
    fs::create_directories(drive);
    givenFile(c.folder + "DUMINS.BAT", kDuminsHead + "OLD1\r\nOLD2\r\nOLD3\r\nOLD4\r\nOLD5\r\n");
    givenFile(c.folder + "INSTALL.EXE", "MZ");
    givenFile("AUTOEXEC.BAT", "");
    run(c.lines, keysFor(kInstallInAutoexec));
    EXPECT_EQ(fileOf("DUMPO.BAT"), c.cd + "\r\nDUMPO24H CGA LPT1\r\nCD\\\r\n\x1A") << c.what;
    EXPECT_EQ(fileOf("AUTOEXEC.BAT"), "Dumpo\r\n\x1A") << c.what;

    // In memory: the batch file goes on with these lines once INSTALL ends,
    // and the driver (not on this PC) is not found; the run stops at PAUSE.
    run(c.lines, keysFor({{"down", 5}, {"enter", 2}}));
    EXPECT_EQ(fileOf(c.folder + "DUMINS.BAT"),
              kDuminsHead + c.cd + "\r\nDUMPO24H CGA LPT1\r\nPAUSE\r\nGOTO WEITER\r\n\x1A")
        << c.what;
  }
}

}  // namespace
}  // namespace setup

namespace setup {
namespace {

// newLine on the last row, through the PC's own video BIOS: the page
// scrolls up one row and the cursor stands at column 0 of row 24.
TEST(TextausOnPc, NewLineOnTheLastRowScrollsThePage) {
  for (pc::AdapterKind adapter : {pc::AdapterKind::Cga, pc::AdapterKind::Mda}) {
    pc::PcConfig config;
    config.video.adapters = {adapter};
    config.driveRoot = fs::temp_directory_path() / ("dumpo-setup-textaus-test-" + std::to_string(::getpid()));
    fs::create_directories(config.driveRoot);
    pc::Pc machine(config);
    machine.powerOn();
    Textaus t(machine.machine(), 0x2000);
    t.initScreen();
    t.writeAt("unten", 3, 24, 0x0F);
    t.newLine();
    t.readCursor();
    EXPECT_EQ(t.screen().lastCursorColumn, 0);
    EXPECT_EQ(t.screen().lastCursorRow, 24);
    std::vector<std::string> lines = machine.video().screenLines();
    EXPECT_EQ(lines[23], "   unten");
    EXPECT_EQ(lines[24], "");
    fs::remove_all(config.driveRoot);
  }
}

}  // namespace
}  // namespace setup
