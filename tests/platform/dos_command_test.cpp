#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

class DosCommand : public DosFixture {
 protected:
  DosCommand() {
    addProgram("SAY.COM", [this](Machine& mm, Regs& r) {
      // Writes its tail (without the leading blank) and a line end.
      std::string tail = get(r.ds, 0x82, mm.read8(r.ds, 0x80) > 0 ? mm.read8(r.ds, 0x80) - 1 : 0);
      say(r.ds, tail + "\r\n");
    });
    addProgram("FAIL3.EXE", [this](Machine&, Regs&) {
      Regs r;
      r.ax = 0x4C03;
      int21(r);
    });
  }
};

TEST_F(DosCommand, AMissingProgramIsDosError2) {
  boot();
  EXPECT_EQ(dos->runCommandLine("NOSUCH arg"), 2);
  EXPECT_EQ(stdoutText(), "Befehl oder Dateiname nicht gefunden.\r\n");
  EXPECT_EQ(dos->runCommandLine("NOSUCH.COM"), 2);
  EXPECT_EQ(dos->runCommandLine("SAY.TXT"), 2);  // not a program extension
}

TEST_F(DosCommand, ProgramsAreFoundByNameExtensionAndPath) {
  fs::create_directory(drive / "BIN");
  writeHostFile(drive / "BIN" / "SAY.BAT", "@ECHO batch in BIN\r\n");
  boot();
  struct Case {
    const char* line;
    const char* out;
    int code;
  };
  const Case cases[] = {
      {"SAY hello", "hello\r\n", 0},
      {"say.com lower", "lower\r\n", 0},
      {"\\SAY.COM rooted", "rooted\r\n", 0},
      {"C:SAY drive", "drive\r\n", 0},
      {"BIN\\SAY", "batch in BIN\r\n", 0},
      {"FAIL3", "", 3},
      {"ECHO plain", "plain\r\n", 0},
      {"  SAY  padded", " padded\r\n", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos->runCommandLine(c.line), c.code) << c.line;
    EXPECT_EQ(stdoutText(), c.out) << c.line;
  }
}

TEST_F(DosCommand, ABatchRunsWithLabelsGotoAndIfExist) {
  writeHostFile(drive / "THERE.TXT", "x");
  writeHostFile(drive / "FLOW.BAT",
                "@echo off\r\n"
                "if exist THERE.TXT goto found\r\n"
                "ECHO wrong\r\n"
                ":FOUND\r\n"
                "IF NOT EXIST there.txt ECHO wrong too\r\n"
                "IF EXIST MISSING.TXT ECHO wrong three\n"
                "IF NOT EXIST MISSING.TXT ECHO missing is missing\r"
                "  :skip this label\r\n"
                "GOTO Ende\r\n"
                "ECHO skipped\r\n"
                ":ende trailing words\r\n"
                "SAY said\r\n"
                "FAIL3\r\n"
                "REM the code stays that of the last program\r\n"
                "ECHO.\r\n"
                "ECHO done\x1A"
                "ECHO behind the end mark\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("FLOW"), 3);
  EXPECT_EQ(stdoutText(), "missing is missing\r\nsaid\r\n\r\ndone\r\n");
}

TEST_F(DosCommand, EchoOnShowsEachLineAfterThePrompt) {
  fs::create_directory(drive / "SUB");
  writeHostFile(drive / "SHOW.BAT", "ECHO one\r\n@ECHO two\r\nCD SUB\r\necho off\r\nECHO three\r\nECHO\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("SHOW"), 0);
  EXPECT_EQ(stdoutText(),
            "\r\nC:\\>ECHO one\r\none\r\n"
            "two\r\n"
            "\r\nC:\\>CD SUB\r\n"
            "\r\nC:\\SUB>echo off\r\n"
            "three\r\n"
            "ECHO ist ausgeschaltet\r\n");
}

TEST_F(DosCommand, ABatchNamingAnotherBatchPassesControlToIt) {
  writeHostFile(drive / "FIRST.BAT", "@ECHO OFF\r\nECHO first\r\nSECOND\r\nECHO never\r\n");
  writeHostFile(drive / "SECOND.BAT", "ECHO second\r\n");
  boot();
  dos->runCommandLine("FIRST");
  EXPECT_EQ(stdoutText(), "first\r\nsecond\r\n");
}

// As INSTALL does with DUMINS.BAT: the running program rewrites the lines
// behind the one that started it, and the batch goes on with them.
TEST_F(DosCommand, ABatchGoesOnWithTheLinesTheProgramWroteIntoIt) {
  writeHostFile(drive / "RUN.BAT", "@ECHO OFF\r\nREWRITE\r\nECHO old line\r\nECHO old line two is longer\r\n");
  addProgram("REWRITE.COM", [this](Machine&, Regs& r) {
    putz(r.ds, 0x200, "RUN.BAT");
    Regs o;
    o.ax = 0x3D02;
    o.ds = r.ds;
    o.dx = 0x200;
    uint16_t handle = int21(o).ax;
    Regs s;
    s.ax = 0x4200;
    s.bx = handle;
    s.cx = 0;
    s.dx = 20;  // behind "@ECHO OFF" and "REWRITE"
    int21(s);
    std::string tail = "CD\\\r\nSAY new line\r\nGOTO END\r\nECHO no\r\n:END\r\n";
    put(r.ds, 0x300, tail);
    Regs w;
    w.ax = 0x4000;
    w.bx = handle;
    w.cx = uint16_t(tail.size());
    w.ds = r.ds;
    w.dx = 0x300;
    int21(w);
    w.cx = 0;
    int21(w);
    Regs c;
    c.ax = 0x3E00;
    c.bx = handle;
    int21(c);
  });
  boot();
  EXPECT_EQ(dos->runCommandLine("RUN"), 0);
  EXPECT_EQ(stdoutText(), "new line\r\n");
}

TEST_F(DosCommand, PauseWaitsForAKey) {
  writeHostFile(drive / "P.BAT", "@ECHO OFF\r\nPAUSE\r\nECHO after\r\n");
  boot();
  laterKeys = {0x4800};  // an extended key (up): both halves are taken
  EXPECT_EQ(dos->runCommandLine("P"), 0);
  EXPECT_EQ(stdoutText(), "Weiter mit beliebiger Taste . . .\r\nafter\r\n");
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(waits, 1);
}

TEST_F(DosCommand, ChangingDirectoryAndItsErrors) {
  fs::create_directory(drive / "Tools");
  writeHostFile(drive / "Tools" / "HERE.BAT", "@ECHO in tools\r\n");
  boot();
  struct Case {
    const char* line;
    const char* out;
  };
  const Case cases[] = {
      {"CD\\TOOLS", ""},
      {"CD", "C:\\TOOLS\r\n"},
      {"HERE", "in tools\r\n"},
      {"CD NOWHERE", "Ung\x81ltiges Verzeichnis\r\n"},
      {"CD ..", ""},
      {"CD", "C:\\\r\n"},
      {"CD ..", "Ung\x81ltiges Verzeichnis\r\n"},
      {"CD TOOLS\\.\\..\\..", "Ung\x81ltiges Verzeichnis\r\n"},
      {"CD TOOLS\\..\\TOOLS\\.", ""},
      {"CD", "C:\\TOOLS\r\n"},
      {"CHDIR \\", ""},
      {"CD", "C:\\\r\n"},
      {"HERE", "Befehl oder Dateiname nicht gefunden.\r\n"},
      {"cd tools", ""},
      {"CD", "C:\\TOOLS\r\n"},
  };
  for (const Case& c : cases) {
    dos->runCommandLine(c.line);
    EXPECT_EQ(stdoutText(), c.out) << c.line;
  }
}

TEST_F(DosCommand, BatchErrorsAreReported) {
  writeHostFile(drive / "BADGOTO.BAT", "@ECHO OFF\r\nGOTO NOWHERE\r\nECHO never\r\n");
  writeHostFile(drive / "BADIF.BAT", "@ECHO OFF\r\nIF EXIST\r\nIF SOMETHING ECHO x\r\nECHO goes on\r\n");
  boot();
  dos->runCommandLine("BADGOTO");
  EXPECT_EQ(stdoutText(), "Sprungmarke nicht gefunden\r\n");
  dos->runCommandLine("BADIF");
  EXPECT_EQ(stdoutText(), "Syntaxfehler\r\nSyntaxfehler\r\ngoes on\r\n");
}

TEST_F(DosCommand, TheInteractivePromptRunsUntilExit) {
  addProgram("SHELL.COM", [this](Machine&, Regs& r) {
    putz(r.ds, 0x200, "C:\\COMMAND.COM");
    m.write8(r.ds, 0x300, 0);
    m.write8(r.ds, 0x301, 0x0D);
    m.write16(r.ds, 0x280, 0);
    m.writeFar(r.ds, 0x282, FarPtr{0x300, r.ds});
    m.writeFar(r.ds, 0x286, FarPtr{0x5C, r.ds});
    m.writeFar(r.ds, 0x28A, FarPtr{0x5C, r.ds});
    Regs e;
    e.ax = 0x4B00;
    e.ds = e.es = r.ds;
    e.dx = 0x200;
    e.bx = 0x280;
    EXPECT_FALSE(int21(e).carry());
  });
  boot();
  typeKeys("SAY hi\rexit\r");
  EXPECT_EQ(dos->runCommandLine("SHELL"), 0);
  EXPECT_EQ(stdoutText(), "\r\nC:\\>SAY hi\r\nhi\r\n\r\nC:\\>exit\r\n");
}

}  // namespace
}  // namespace pc::testing
