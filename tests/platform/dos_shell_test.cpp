// COMMAND.COM's internal commands: what each prints, how the environment
// changes reach the programs started after, the prompt, the program search
// along PATH, and DIR over DOS's folder search.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

class DosShell : public DosFixture {
 protected:
  DosShell() {
    // Writes its environment strings, one a line.
    addProgram("ENVSHOW.COM", [this](Machine& mm, Regs& r) {
      uint16_t env = mm.read16(r.ds, 0x2C);
      std::string out;
      for (uint16_t i = 0; mm.read8(env, i) != 0;) {
        std::string entry;
        while (mm.read8(env, i) != 0) entry += char(mm.read8(env, i++));
        ++i;
        out += entry + "\r\n";
      }
      say(r.ds, out);
    });
  }
  // 1 August 1990, 12:00 local time, as DOS then shows it.
  static void fixDate(const fs::path& p) {
    struct tm t {};
    t.tm_year = 90;
    t.tm_mon = 7;
    t.tm_mday = 1;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    struct timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
  }
  struct Case {
    const char* line;
    const char* out;
  };
  void expectOutputs(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      dos->runCommandLine(c.line);
      EXPECT_EQ(stdoutText(), c.out) << c.line;
    }
  }
};

TEST_F(DosShell, EachCommandAnswersAsDos) {
  writeHostFile(drive / "HELLO.TXT", "Hallo\r\nWelt\r\n\x1A" "behind the end mark");
  fs::create_directory(drive / "SUB");
  writeHostFile(drive / "SUB" / "plain.txt", "no end mark");
  boot();
  expectOutputs({
      {"VER", "\r\nMS-DOS Version 3.30\r\n"},
      {"ver", "\r\nMS-DOS Version 3.30\r\n"},
      {"SET", "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\\r\nPROMPT=$P$G\r\n"},
      {"SET   ", "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\\r\nPROMPT=$P$G\r\n"},
      {"SET NOEQUALS", "Syntaxfehler\r\n"},
      {"SET =value", "Syntaxfehler\r\n"},
      {"PATH", "PATH=C:\\\r\n"},
      {"PATH=", "PATH=C:\\\r\n"},
      {"REM ECHO not this", ""},
      {"TYPE HELLO.TXT", "Hallo\r\nWelt\r\n"},
      {"type sub\\PLAIN.TXT", "no end mark"},
      {"TYPE", "Ung\x81ltige Anzahl von Parametern\r\n"},
      {"TYPE ONE TWO", "Ung\x81ltige Anzahl von Parametern\r\n"},
      {"TYPE NOSUCH.TXT", "Datei nicht gefunden\r\n"},
      {"TYPE \\NOWHERE\\X.TXT", "Datei nicht gefunden\r\n"},
      {"MODE", "Ung\x81ltiger Parameter\r\n"},
      {"MODE CO81", "Ung\x81ltiger Parameter\r\n"},
      {"DIR /X", "Ung\x81ltiger Parameter\r\n"},
      {"DIR A:", "Ung\x81ltige Laufwerksangabe\r\n"},
      {"DIR ONE TWO", "Zu viele Parameter\r\n"},
      {"DIRECTORY", "Befehl oder Dateiname nicht gefunden.\r\n"},
  });
}

TEST_F(DosShell, EnvironmentChangesReachTheProgramsStartedAfterThem) {
  writeHostFile(drive / "ENV.BAT",
                "@ECHO OFF\r\n"
                "set greeting=Guten Tag\r\n"
                "SET PROMPT=\r\n"
                "path c:\\tools;\\bin\r\n"
                "PATH\r\n"
                "ENVSHOW\r\n"
                "SET GREETING=\r\n"
                "PATH ;\r\n"
                "PATH\r\n"
                "SET\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("ENV"), 0);
  EXPECT_EQ(stdoutText(),
            "PATH=C:\\TOOLS;\\BIN\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\nGREETING=Guten Tag\r\nPATH=C:\\TOOLS;\\BIN\r\n"
            "Kein Pfad\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\n");
  // Each command line runs in a COMMAND.COM of its own, with a copy.
  dos->runCommandLine("SET LOST=yes");
  dos->runCommandLine("SET");
  EXPECT_EQ(stdoutText(), "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\\r\nPROMPT=$P$G\r\n");
}

// The block DOS gave COMMAND.COM holds just its strings: a longer one
// moves the environment into a block of its own, which goes with it.
TEST_F(DosShell, ALongerEnvironmentMovesToABlockOfItsOwn) {
  std::string longValue(200, 'x');
  writeHostFile(drive / "LONG.BAT", "@ECHO OFF\r\nSET A=" + longValue + "\r\nSET B=" + longValue + "\r\nENVSHOW\r\n");
  boot();
  std::vector<MemoryBlockInfo> before = dos->memoryChain();
  EXPECT_EQ(dos->runCommandLine("LONG"), 0);
  EXPECT_EQ(stdoutText(), "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\\r\nPROMPT=$P$G\r\nA=" + longValue + "\r\nB=" +
                              longValue + "\r\n");
  std::vector<MemoryBlockInfo> after = dos->memoryChain();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].segment, before[i].segment);
    EXPECT_EQ(after[i].owner, before[i].owner);
  }
}

TEST_F(DosShell, ThePromptIsMadeFromItsPieces) {
  fs::create_directory(drive / "SUB");
  writeHostFile(drive / "P.BAT",
                "PROMPT [$p]$_$n$g$Q$L$B$$$x$v\r\n"
                "CD SUB\r\n"
                "PROMPT\r\n"
                "ECHO OFF\r\n");
  boot();
  dos->runCommandLine("P");
  EXPECT_EQ(stdoutText(),
            "\r\nC:\\>PROMPT [$p]$_$n$g$Q$L$B$$$x$v\r\n"
            "\r\n[C:\\]\r\nC>=<|$MS-DOS Version 3.30CD SUB\r\n"
            "\r\n[C:\\SUB]\r\nC>=<|$MS-DOS Version 3.30PROMPT\r\n"
            "\r\nC>ECHO OFF\r\n");
}

TEST_F(DosShell, ProgramsAreFoundHereFirstThenAlongThePath) {
  for (const char* folder : {"A", "B", "WORK"}) fs::create_directory(drive / folder);
  writeHostFile(drive / "A" / "WHO.BAT", "@ECHO WHO in A\r\n");
  writeHostFile(drive / "B" / "WHO.BAT", "@ECHO WHO in B\r\n");
  writeHostFile(drive / "B" / "ONLYB.BAT", "@ECHO ONLYB in B\r\n");
  writeHostFile(drive / "WORK" / "WHO.BAT", "@ECHO WHO here\r\n");
  writeHostFile(drive / "ROOT.BAT", "@ECHO ROOT in the root\r\n");
  writeHostFile(drive / "SEARCH.BAT",
                "@ECHO OFF\r\n"
                "PATH \\A;;C:\\B\\\r\n"
                "CD WORK\r\n"
                "WHO\r\n");
  writeHostFile(drive / "SEARCH2.BAT", "@ECHO OFF\r\nPATH \\A;C:\\B\r\nONLYB\r\n");
  writeHostFile(drive / "SEARCH3.BAT", "@ECHO OFF\r\nPATH \\A;C:\\B\r\nWHO.BAT\r\n");
  writeHostFile(drive / "SEARCH4.BAT", "@ECHO OFF\r\nPATH \\A\r\nB\\ONLYB\r\nECHO not reached\r\n");
  writeHostFile(drive / "SEARCH5.BAT", "@ECHO OFF\r\nPATH \\A\r\nONLYB\r\n");
  boot();
  expectOutputs({
      {"SEARCH", "WHO here\r\n"},
      {"CD \\", ""},
      {"SEARCH2", "ONLYB in B\r\n"},
      {"SEARCH3", "WHO in A\r\n"},
      {"SEARCH4", "ONLYB in B\r\n"},
      {"SEARCH5", "Befehl oder Dateiname nicht gefunden.\r\n"},
      {"CD A", ""},
      {"ROOT", "ROOT in the root\r\n"},  // the first environment's PATH=C:\ holds
  });
}

class DosDir : public DosShell {
 protected:
  void SetUp() override {
    fs::create_directories(drive / "SUB" / "INNER");
    writeHostFile(drive / "SUB" / "A.TXT", "12345");
    writeHostFile(drive / "SUB" / "longname.dat", std::string(1234, 'x'));
    writeHostFile(drive / "SUB" / "readme", "README");
    writeHostFile(drive / "SUB" / "too-long-a-name.text", "not a DOS name");
    writeHostFile(drive / "SUB" / "INNER" / "DEEP.TXT", "deep");
    for (const char* p : {"SUB", "SUB/INNER", "SUB/A.TXT", "SUB/longname.dat", "SUB/readme", "SUB/INNER/DEEP.TXT"}) {
      fixDate(drive / p);
    }
    boot();
    dos->limitFreeSpace(100000);  // 48 clusters of 2048 bytes
  }
  static std::string header(const std::string& folder) {
    return "\r\n Datentr\x84ger in Laufwerk C hat keinen Namen\r\n Verzeichnis von  " + folder + "\r\n\r\n";
  }
  static constexpr const char* kFree = "    98304 Bytes frei\r\n";
};

TEST_F(DosDir, DirListsTheFolderAsDosSeesIt) {
  const std::string all =
      ".            <DIR>     01.08.90  12:00\r\n"
      "..           <DIR>     01.08.90  12:00\r\n"
      "A        TXT        5  01.08.90  12:00\r\n"
      "INNER        <DIR>     01.08.90  12:00\r\n"
      "LONGNAME DAT     1234  01.08.90  12:00\r\n"
      "README              6  01.08.90  12:00\r\n"
      "        6 Datei(en) " + std::string(kFree);
  const std::string sub = header("C:\\SUB");
  const std::string textOnly = sub + "A        TXT        5  01.08.90  12:00\r\n        1 Datei(en) " + kFree;
  expectOutputs({
      {"DIR SUB", (sub + all).c_str()},
      {"dir c:\\sub\\", (sub + all).c_str()},
      {"DIR SUB\\*.TXT", textOnly.c_str()},
      {"DIR SUB\\A", textOnly.c_str()},
      {"DIR SUB\\*.", (sub +
                       ".            <DIR>     01.08.90  12:00\r\n"
                       "..           <DIR>     01.08.90  12:00\r\n"
                       "INNER        <DIR>     01.08.90  12:00\r\n"
                       "README              6  01.08.90  12:00\r\n"
                       "        4 Datei(en) " + kFree).c_str()},
      {"DIR SUB\\NONE.*", (sub + "Datei nicht gefunden\r\n").c_str()},
      {"DIR \\NOWHERE\\*.*", (header("C:\\NOWHERE") + "Datei nicht gefunden\r\n").c_str()},
      {"CD SUB\\INNER", ""},
      {"DIR", (header("C:\\SUB\\INNER") +
               ".            <DIR>     01.08.90  12:00\r\n"
               "..           <DIR>     01.08.90  12:00\r\n"
               "DEEP     TXT        4  01.08.90  12:00\r\n"
               "        3 Datei(en) " + kFree).c_str()},
      {"DIR ..\\*.TXT", textOnly.c_str()},
      {"DIR/W ..", (sub + ".               ..              A        TXT    INNER           LONGNAME DAT\r\n"
                          "README\r\n"
                          "        6 Datei(en) " + kFree).c_str()},
  });
}

TEST_F(DosDir, DirPausesAfterEachScreenfulWithP) {
  for (int i = 0; i < 30; ++i) {
    std::string name = "F" + std::to_string(i) + ".TXT";
    writeHostFile(drive / "SUB" / "INNER" / name, "");
  }
  laterKeys = {'x'};
  dos->runCommandLine("DIR SUB\\INNER /P");
  std::string out = stdoutText();
  EXPECT_EQ(waits, 1);
  size_t pause = out.find("Weiter mit beliebiger Taste . . .\r\n");
  ASSERT_NE(pause, std::string::npos);
  // The four lines of the header and 19 entries before the pause.
  EXPECT_EQ(std::count(out.begin(), out.begin() + long(pause), '\n'), 23);
  EXPECT_NE(out.find("       33 Datei(en) "), std::string::npos);
}

// Find first and find next as a program calls them: the DTA's fields, the
// end of the search, a folder that is not there.
TEST_F(DosDir, FindFirstAndNextFillTheDta) {
  addProgram("FIND.COM", [this](Machine& mm, Regs& r) {
    putz(r.ds, 0x200, "SUB\\*.*");
    Regs d;
    d.ax = 0x1A00;
    d.ds = r.ds;
    d.dx = 0x300;
    int21(d);
    Regs f;
    f.ax = 0x4E00;
    f.cx = 0;  // files only
    f.ds = r.ds;
    f.dx = 0x200;
    Regs found = int21(f);
    std::vector<std::string> names;
    while (!found.carry()) {
      names.push_back(get(r.ds, 0x31E, 13).c_str());
      if (names.back() == "LONGNAME.DAT") {
        EXPECT_EQ(mm.read8(r.ds, 0x315), 0x20);
        EXPECT_EQ(mm.read16(r.ds, 0x316), 12 << 11);
        EXPECT_EQ(mm.read16(r.ds, 0x318), (10 << 9) | (8 << 5) | 1);
        EXPECT_EQ(mm.read16(r.ds, 0x31A) | mm.read16(r.ds, 0x31C) << 16, 1234);
      }
      Regs n;
      n.ax = 0x4F00;
      found = int21(n);
    }
    EXPECT_EQ(found.ax, 18);
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "LONGNAME.DAT", "README"}));
    putz(r.ds, 0x200, "NOWHERE\\*.*");
    f.ax = 0x4E00;
    Regs missing = int21(f);
    EXPECT_TRUE(missing.carry());
    EXPECT_EQ(missing.ax, 3);
    putz(r.ds, 0x200, "\\*.*");
    f.ax = 0x4E00;
    f.cx = 0x08;  // the label: drive C: has none
    EXPECT_TRUE(int21(f).carry());
  });
  dos->installProgramFiles();
  EXPECT_EQ(dos->runCommandLine("FIND"), 0);
}

}  // namespace
}  // namespace pc::testing
