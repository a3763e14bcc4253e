// %0..%9, %%, %NAME% and SHIFT in batch files: what a program started by
// a batch line gets on its command line.
#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

class DosBatchParameters : public DosFixture {
 protected:
  DosBatchParameters() {
    // Writes its command tail (without the leading blank) and a line end,
    // as a driver sees its command line.
    addProgram("SAY.COM", [this](Machine& mm, Regs& r) {
      uint8_t count = mm.read8(r.ds, 0x80);
      say(r.ds, get(r.ds, 0x82, count > 0 ? count - 1u : 0u) + "\r\n");
    });
  }
};

TEST_F(DosBatchParameters, EachLineGetsItsParametersAndVariablesBeforeItRuns) {
  struct Case {
    const char* line;     // behind "SAY " in T.BAT
    const char* command;  // what starts T.BAT
    const char* runs;     // what SAY gets
  };
  const Case cases[] = {
      {"CGA %1", "T LPT1", "CGA LPT1"},
      {"%0 %1 %2", "T a b", "T a b"},
      {"%0", "t.bat", "t.bat"},  // the name as typed
      {"%0", "C:\\T", "C:\\T"},
      {"%0 [%1]", "T/X Y", "T/X [Y]"},  // a switch is no separator
      {"[%1][%2][%3]", "T LPT1", "[LPT1][][]"},
      {"%1-%2-%3-%4-%5", "T a,b;c=d\te", "a-b-c-d-e"},
      {"%1-%2", "T  ,;= a ,,\t b ;", "a-b"},
      {"%1%2", "T a b", "ab"},
      {"%9", "T 1 2 3 4 5 6 7 8 9 10", "9"},
      {"%1", "T 5%", "5%"},  // a parameter's text is not expanded again
      {"100%%", "T", "100%"},
      {"%%1 %%%1", "T x", "%1 %x"},
      {"CGA %DRUCKER%", "T", "CGA LPT2"},
      {"CGA %drucker%", "T", "CGA LPT2"},
      {"CGA %DrUcKeR%", "T", "CGA LPT2"},
      {"%DRUCKER%%1", "T x", "LPT2x"},
      {"[%NIEMAND%]", "T", "[]"},
      {"[%LEER%]", "T", "[]"},
      {"50%", "T", "50"},           // a % at the end of the line goes
      {"50% off", "T", "50 off"},   // one with no second %: the % goes, the text stays
      {"a %1% b", "T x", "a x b"},  // %1, then a lone %
      {"50% und 20% Rabatt", "T", "50 Rabatt"},  // "% und 20%" names a variable
  };
  boot();
  for (const Case& c : cases) {
    writeHostFile(drive / "T.BAT", std::string("@ECHO OFF\r\nSET DRUCKER=LPT2\r\nSET LEER=\r\nSAY ") + c.line + "\r\n");
    EXPECT_EQ(dos->runCommandLine(c.command), 0) << c.line << " / " << c.command;
    EXPECT_EQ(stdoutText(), std::string(c.runs) + "\r\n") << c.line << " / " << c.command;
  }
}

TEST_F(DosBatchParameters, EchoShowsTheLineAsItRuns) {
  writeHostFile(drive / "E.BAT", "SAY %1 %PROMPT%\r\n@SAY %2%%\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("E LPT1 9"), 0);
  EXPECT_EQ(stdoutText(), "\r\nC:\\>SAY LPT1 $P$G\r\nLPT1 $P$G\r\n9%\r\n");
}

TEST_F(DosBatchParameters, ALineLeftEmptyRunsNothing) {
  writeHostFile(drive / "E.BAT", "@ECHO OFF\r\n%1\r\n@%2\r\n%3 %4\r\nSAY end\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("E"), 0);
  EXPECT_EQ(stdoutText(), "end\r\n");
}

TEST_F(DosBatchParameters, ShiftMovesTheParametersDownOne) {
  writeHostFile(drive / "S.BAT",
                "@ECHO OFF\r\n"
                "SAY [%0] [%1] [%2] [%9]\r\n"
                "SHIFT\r\n"
                "SAY [%0] [%1] [%2] [%9]\r\n"
                "shift\r\n"
                "SAY [%0] [%1] [%2] [%9]\r\n"
                "SHIFT\r\nSHIFT\r\nSHIFT\r\nSHIFT\r\nSHIFT\r\nSHIFT\r\nSHIFT\r\nSHIFT\r\n"
                "SAY [%0] [%1] [%2] [%9]\r\n"
                "SHIFT\r\nSHIFT\r\nSHIFT\r\n"
                "SAY [%0] [%1] [%2] [%9]\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("S a b c d e f g h i j k"), 0);
  EXPECT_EQ(stdoutText(),
            "[S] [a] [b] [i]\r\n"
            "[a] [b] [c] [j]\r\n"
            "[b] [c] [d] [k]\r\n"
            "[j] [k] [] []\r\n"
            "[] [] [] []\r\n");
}

TEST_F(DosBatchParameters, ShiftOutsideABatchFileDoesNothing) {
  boot();
  EXPECT_EQ(dos->runCommandLine("SHIFT"), 0);
  EXPECT_EQ(stdoutText(), "");
}

// Typed commands keep their % signs; only batch lines are expanded.
TEST_F(DosBatchParameters, ACommandLineOutsideABatchFileIsNotExpanded) {
  boot();
  EXPECT_EQ(dos->runCommandLine("SAY %PATH% %1 %%"), 0);
  EXPECT_EQ(stdoutText(), "%PATH% %1 %%\r\n");
}

TEST_F(DosBatchParameters, ParametersSteerGotoAndIfAndPassToTheNextBatchFile) {
  writeHostFile(drive / "DA.TXT", "x");
  writeHostFile(drive / "G.BAT",
                "@ECHO OFF\r\n"
                "GOTO %1\r\n"
                ":A\r\n"
                "SAY at a\r\n"
                "GOTO END\r\n"
                ":B\r\n"
                "SAY at b\r\n"
                ":END\r\n"
                "IF EXIST %2 SAY %2 exists\r\n"
                "IF NOT EXIST %2 NEXT %3,%2\r\n");
  writeHostFile(drive / "NEXT.BAT", "@SAY %0 %1 %2 [%3]\r\n");
  boot();
  EXPECT_EQ(dos->runCommandLine("G b DA.TXT"), 0);
  EXPECT_EQ(stdoutText(), "at b\r\nDA.TXT exists\r\n");
  EXPECT_EQ(dos->runCommandLine("G A NO.TXT drei"), 0);
  EXPECT_EQ(stdoutText(), "at a\r\nNEXT drei NO.TXT []\r\n");
}

}  // namespace
}  // namespace pc::testing
