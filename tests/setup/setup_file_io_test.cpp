// The text-file layer: line ends, end-of-file marks, long lines, writing
// at a position, and failures that callers must see.
#include "setup/file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/dum_const.h"
#include "tests/setup/setup_fake_pc.h"

namespace setup {
namespace {

using testing::FakePc;
using testing::kTestPrefix;

class FileIoTest : public ::testing::Test {
 protected:
  FakePc pc;
  pc::guest::DosClient dos{pc.machine, kTestPrefix};
  FileIO io{dos};

  void givenFile(const std::string& name, const std::string& bytes, bool readOnly = false) {
    pc.dos.files[name] = testing::FakeFile{bytes, readOnly};
  }
  std::string contentOf(const std::string& name) { return pc.dos.files.at(name).bytes; }

  // Every line as the removal sees it: pieces joined, the empty read at the
  // end left out.
  std::vector<std::string> readAll(const std::string& name) {
    TextFile f;
    EXPECT_TRUE(io.openText(f, name, 0));
    std::vector<std::string> lines;
    std::string whole, piece;
    for (;;) {
      LineRead r = io.readLine(f, piece);
      EXPECT_TRUE(r.ok);
      whole += piece;
      if (!r.complete && !r.eof) continue;
      if (!(r.eof && whole.empty())) lines.push_back(whole);
      whole.clear();
      if (r.eof || !r.ok) break;
    }
    io.closeText(f);
    return lines;
  }
};

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(FileIoTest, LinesEndAtEveryKindOfLineEndAndTheFileAtItsMark) {
  const std::vector<ReadCase> cases = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"CR alone", "A\rB\r", {"A", "B"}},
      {"LF alone", "A\nB\n", {"A", "B"}},
      {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}},
      {"empty lines", "A\r\n\r\n\r\nB\r\n", {"A", "", "", "B"}},
      {"last line without line end", "A\r\nB", {"A", "B"}},
      {"1Ah in the middle", "A\r\nB\x1A" "C\r\nD\r\n", {"A", "B"}},
      {"1Ah at the start", "\x1A" "A\r\n", {}},
      {"empty file", "", {}},
      {"a line end alone", "\r\n", {""}},
  };
  for (const ReadCase& c : cases) {
    givenFile("T.TXT", c.bytes);
    EXPECT_EQ(readAll("T.TXT"), c.lines) << c.what;
  }
}

TEST_F(FileIoTest, ALongLineComesInPiecesThatNeverPassTheBuffer) {
  std::string longLine(600, 'x');
  givenFile("T.TXT", longLine + "\r\nEND");
  TextFile f;
  ASSERT_TRUE(io.openText(f, "T.TXT", 0));
  std::string piece;
  std::vector<std::size_t> sizes;
  std::vector<bool> complete;
  LineRead r;
  do {
    r = io.readLine(f, piece);
    sizes.push_back(piece.size());
    complete.push_back(r.complete);
  } while (!r.eof);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{254, 254, 92, 3}));
  EXPECT_EQ(complete, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(readAll("T.TXT"), (std::vector<std::string>{longLine, "END"}));
}

TEST_F(FileIoTest, SkipLinesCountsALongLineOnce) {
  givenFile("T.TXT", std::string(300, 'x') + "\r\nB\r\nC\r\n");
  TextFile f;
  ASSERT_TRUE(io.openText(f, "T.TXT", 0));
  io.skipLines(f, 2);
  ASSERT_TRUE(io.startWriting(f));
  ASSERT_TRUE(io.writeLine(f, "N"));
  ASSERT_TRUE(io.closeText(f));
  EXPECT_EQ(contentOf("T.TXT"), std::string(300, 'x') + "\r\nB\r\nN\r\n\x1A");
}

struct WriteCase {
  const char* what;
  std::string before;
  int skip;  // lines read before writing; -1: to the end
  std::string after;
};

TEST_F(FileIoTest, WritingAtAPositionCutsTheFileOffBehindTheNewLines) {
  const std::vector<WriteCase> cases = {
      {"after two lines", "A\r\nB\r\nOLD1\r\nOLD2\r\n\x1A", 2, "A\r\nB\r\nN\r\n\x1A"},
      {"fewer lines than skipped", "A\r\nB\r\n", 5, "A\r\nB\r\nN\r\n\x1A"},
      {"fewer lines, last one open", "A\r\nB", 5, "A\r\nB\r\nN\r\n\x1A"},
      {"at the end", "A\r\nB\r\n", -1, "A\r\nB\r\nN\r\n\x1A"},
      {"at the end, last line open", "A\r\nB", -1, "A\r\nB\r\nN\r\n\x1A"},
      {"over an old end mark", "A\r\n\x1AJUNK", -1, "A\r\nN\r\n\x1A"},
      {"after a CR alone", "A\r", -1, "A\rN\r\n\x1A"},
      {"without reading: from the start", "LONG OLD TEXT\r\nMORE\r\n", 0, "N\r\n\x1A"},
  };
  for (const WriteCase& c : cases) {
    givenFile("T.TXT", c.before);
    TextFile f;
    ASSERT_TRUE(io.openText(f, "T.TXT", 0)) << c.what;
    if (c.skip < 0) {
      EXPECT_TRUE(io.skipToEnd(f));
    } else if (c.skip > 0) {
      io.skipLines(f, c.skip);
    }
    if (c.skip != 0) {
      EXPECT_TRUE(io.startWriting(f)) << c.what;
    }
    EXPECT_TRUE(io.writeLine(f, "N")) << c.what;
    EXPECT_TRUE(io.closeText(f)) << c.what;
    EXPECT_EQ(contentOf("T.TXT"), c.after) << c.what;
  }
}

TEST_F(FileIoTest, OpeningByModeAndExistence) {
  givenFile("RW.TXT", "x");
  givenFile("RO.TXT", "x", true);
  TextFile f;
  EXPECT_TRUE(io.fileExists("RW.TXT"));
  EXPECT_FALSE(io.fileExists("RO.TXT")) << "read-only counts as not present";
  EXPECT_FALSE(io.fileExists("NONE.TXT"));
  EXPECT_EQ(pc.dos.openHandles(), 0) << "fileExists closes what it opened";

  EXPECT_FALSE(io.openText(f, "NONE.TXT", 0));
  EXPECT_EQ(pc.dos.files.count("NONE.TXT"), 0u) << "mode 0 creates nothing";
  EXPECT_FALSE(io.openText(f, "RW.TXT", 2)) << "no other modes";
  EXPECT_FALSE(io.openText(f, "RO.TXT", 1));
  EXPECT_EQ(contentOf("RO.TXT"), "x");

  ASSERT_TRUE(io.openText(f, "NEW.TXT", 1));
  EXPECT_TRUE(io.writeLine(f, ""));
  EXPECT_TRUE(io.writeLine(f, "b"));
  EXPECT_TRUE(io.closeText(f));
  EXPECT_EQ(contentOf("NEW.TXT"), "\r\nb\r\n\x1A");
  EXPECT_EQ(pc.dos.openHandles(), 0);
}

TEST_F(FileIoTest, ALineLongerThanTheWriteBufferIsWrittenWhole) {
  std::string line(1000, 'y');
  TextFile f;
  ASSERT_TRUE(io.openText(f, "NEW.TXT", 1));
  EXPECT_TRUE(io.writeLine(f, line));
  EXPECT_TRUE(io.closeText(f));
  EXPECT_EQ(contentOf("NEW.TXT"), line + "\r\n\x1A");
}

TEST_F(FileIoTest, FailuresAreReportedToTheCaller) {
  TextFile f;
  EXPECT_FALSE(io.writeLine(f, "x")) << "a file that is not open";
  EXPECT_FALSE(io.closeText(f));

  pc.dos.failWritesTo = "FULL.TXT";
  pc.dos.failAfterBytes = 4;
  ASSERT_TRUE(io.openText(f, "FULL.TXT", 1));
  EXPECT_TRUE(io.writeLine(f, "ab"));
  EXPECT_FALSE(io.writeLine(f, "cd")) << "the disk filled up";
  EXPECT_FALSE(io.closeText(f)) << "the end mark did not fit either";

  pc.dos.failWritesTo = "FULL2.TXT";
  pc.dos.failAfterBytes = 4;
  ASSERT_TRUE(io.openText(f, "FULL2.TXT", 1));
  EXPECT_TRUE(io.writeLine(f, "ab"));
  EXPECT_FALSE(io.closeText(f)) << "only the end mark failed";

  givenFile("BAD.TXT", "A\r\nB\r\n");
  pc.dos.failReadsOf = true;
  pc.dos.failReadName = "BAD.TXT";
  ASSERT_TRUE(io.openText(f, "BAD.TXT", 0));
  EXPECT_FALSE(io.skipToEnd(f));
  io.closeText(f);
}

TEST_F(FileIoTest, DeleteAndRename) {
  givenFile("A.TXT", "a");
  givenFile("B.TXT", "b");
  TextFile f;
  ASSERT_TRUE(io.openText(f, "A.TXT", 0));
  EXPECT_FALSE(io.renameFile(f, "B.TXT")) << "the new name is taken";
  EXPECT_TRUE(io.deleteFile("B.TXT"));
  EXPECT_FALSE(io.deleteFile("B.TXT"));
  EXPECT_TRUE(io.renameFile(f, "B.TXT"));
  EXPECT_EQ(f.name, "B.TXT");
  io.closeText(f);
  EXPECT_EQ(contentOf("B.TXT"), "a");
  EXPECT_EQ(pc.dos.files.count("A.TXT"), 0u);
}

}  // namespace
}  // namespace setup
