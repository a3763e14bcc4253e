#include "host/output_lines.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ProgramOutput, LinesPerHandleInTheOrderTheyBegan) {
  std::vector<pc::OutputRecord> records{
      {2, "Soll die PrintScreen Utility resident geladen werden (J/N) ? "},
      {2, "Ja\r"},
      {1, "Dumpo\r\nzweite "},
      {1, "Zeile"},
      {2, "*** Dumpo: Fehler\r\n\x07"},
  };
  std::vector<std::string> want{
      "stderr: Soll die PrintScreen Utility resident geladen werden (J/N) ? Ja<0D>*** Dumpo: Fehler",
      "stdout: Dumpo",
      "stdout: zweite Zeile",
      "stderr: <07>",
  };
  EXPECT_EQ(formatProgramOutput(records), want);
}

TEST(ProgramOutput, ControlBytesAndCodePage437) {
  std::vector<pc::OutputRecord> records{{1, std::string("a\tb\r\x81\n\n", 7)}};
  std::vector<std::string> want{"stdout: a<09>b<0D>ü", "stdout: "};
  EXPECT_EQ(formatProgramOutput(records), want);
}

}  // namespace
}  // namespace host
