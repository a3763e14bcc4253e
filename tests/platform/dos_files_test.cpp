#include <unistd.h>

#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

constexpr uint16_t kSeg = 0x9000;  // free memory used as the caller's buffers
constexpr uint16_t kName = 0x0000;
constexpr uint16_t kName2 = 0x0100;
constexpr uint16_t kBuffer = 0x1000;

class DosFiles : public DosFixture {
 protected:
  DosFiles() { boot(); }

  Regs nameCall(uint16_t ax, const std::string& name, uint16_t cx = 0) {
    putz(kSeg, kName, name);
    Regs r;
    r.ax = ax;
    r.cx = cx;
    r.ds = r.es = kSeg;
    r.dx = kName;
    return int21(r);
  }
  Regs create(const std::string& name, uint16_t attributes = 0) { return nameCall(0x3C00, name, attributes); }
  Regs open(const std::string& name, uint8_t mode) { return nameCall(uint16_t(0x3D00 | mode), name); }
  Regs close(uint16_t handle) {
    Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    return int21(r);
  }
  Regs write(uint16_t handle, const std::string& bytes) {
    put(kSeg, kBuffer, bytes);
    Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = uint16_t(bytes.size());
    r.ds = kSeg;
    r.dx = kBuffer;
    return int21(r);
  }
  std::string read(uint16_t handle, uint16_t count) {
    Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.ds = kSeg;
    r.dx = kBuffer;
    r = int21(r);
    EXPECT_FALSE(r.carry());
    return get(kSeg, kBuffer, r.ax);
  }
  Regs seek(uint16_t handle, uint8_t method, int32_t distance) {
    Regs r;
    r.ax = uint16_t(0x4200 | method);
    r.bx = handle;
    r.cx = uint16_t(uint32_t(distance) >> 16);
    r.dx = uint16_t(distance);
    return int21(r);
  }
  Regs rename(const std::string& from, const std::string& to) {
    putz(kSeg, kName2, to);
    putz(kSeg, kName, from);
    Regs r;
    r.ax = 0x5600;
    r.ds = r.es = kSeg;
    r.dx = kName;
    r.di = kName2;
    return int21(r);
  }
  std::string currentDirectory() {
    Regs r;
    r.ax = 0x4700;
    r.dx = 0;
    r.ds = kSeg;
    r.si = kBuffer;
    r = int21(r);
    EXPECT_FALSE(r.carry());
    return get(kSeg, kBuffer, 64).c_str();
  }
};

TEST_F(DosFiles, BytesRoundTripUnchangedThroughTheHostFile) {
  std::string bytes = "a\x1A" "b\rc\nd\r\n";
  for (int i = 0; i < 256; ++i) bytes += char(i);
  Regs c = create("data.bin");
  ASSERT_FALSE(c.carry());
  EXPECT_GE(c.ax, 5);
  EXPECT_EQ(write(c.ax, bytes).ax, bytes.size());
  // The write reached the host file before the close.
  EXPECT_EQ(readHostFile(drive / "DATA.BIN"), bytes);
  close(c.ax);

  Regs o = open("DATA.BIN", 0);
  ASSERT_FALSE(o.carry());
  EXPECT_EQ(read(o.ax, 1000), bytes);
  EXPECT_EQ(read(o.ax, 10), "");  // at the end
  close(o.ax);
}

TEST_F(DosFiles, WritingNothingCutsTheFileAtThePosition) {
  writeHostFile(drive / "T.TXT", "line one\r\nline two\r\n");
  Regs o = open("t.txt", 2);
  ASSERT_FALSE(o.carry());
  Regs s = seek(o.ax, 0, 10);
  EXPECT_EQ(s.ax, 10);
  write(o.ax, "X\r\n");
  write(o.ax, "");
  close(o.ax);
  EXPECT_EQ(readHostFile(drive / "T.TXT"), "line one\r\nX\r\n");

  o = open("T.TXT", 0);
  Regs end = seek(o.ax, 2, 0);
  EXPECT_EQ(end.ax, 13);
  EXPECT_EQ(end.dx, 0);
  EXPECT_TRUE(seek(o.ax, 1, -100).carry());
  close(o.ax);
}

TEST_F(DosFiles, NamesAreCaseInsensitiveAndNewFilesGetUpperCaseNames) {
  fs::create_directory(drive / "Sub");
  writeHostFile(drive / "Sub" / "readme.txt", "hello");
  for (std::string name : {"SUB\\README.TXT", "sub\\ReadMe.Txt", "\\Sub\\readme.txt", "C:\\SUB\\README.TXT"}) {
    Regs o = open(name, 0);
    ASSERT_FALSE(o.carry()) << name;
    EXPECT_EQ(read(o.ax, 100), "hello") << name;
    close(o.ax);
  }
  ASSERT_FALSE(nameCall(0x3B00, "sub").carry());
  EXPECT_EQ(currentDirectory(), "SUB");
  Regs c = create("new.txt");
  ASSERT_FALSE(c.carry());
  close(c.ax);
  EXPECT_TRUE(fs::exists(drive / "Sub" / "NEW.TXT"));
  Regs o = open("README.TXT", 0);  // relative to the current directory
  EXPECT_FALSE(o.carry());
  close(o.ax);
  ASSERT_FALSE(nameCall(0x3B00, "\\").carry());
  EXPECT_EQ(currentDirectory(), "");
}

TEST_F(DosFiles, AReadOnlyFileOpensForReadingOnly) {
  writeHostFile(drive / "RO.TXT", "keep");
  fs::permissions(drive / "RO.TXT", fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    const char* what;
    Regs result;
  };
  Case refused[] = {
      {"open for writing", open("RO.TXT", 1)},
      {"open for both", open("RO.TXT", 2)},
      {"create over it", create("RO.TXT")},
      {"delete", nameCall(0x4100, "RO.TXT")},
  };
  for (const Case& c : refused) {
    EXPECT_TRUE(c.result.carry()) << c.what;
    EXPECT_EQ(c.result.ax, 5) << c.what;
  }
  EXPECT_EQ(readHostFile(drive / "RO.TXT"), "keep");

  Regs attributes = nameCall(0x4300, "RO.TXT");
  EXPECT_EQ(attributes.cx & 0x01, 1);
  Regs o = open("RO.TXT", 0);
  EXPECT_FALSE(o.carry());
  Regs w = write(o.ax, "x");
  EXPECT_TRUE(w.carry());
  close(o.ax);

  // Clearing the attribute gives the host file its write permission back.
  EXPECT_FALSE(nameCall(0x4301, "RO.TXT", 0x20).carry());
  EXPECT_EQ(nameCall(0x4300, "RO.TXT").cx & 0x01, 0);
  o = open("RO.TXT", 2);
  EXPECT_FALSE(o.carry());
  close(o.ax);
  EXPECT_FALSE(nameCall(0x4301, "RO.TXT", 0x01).carry());
  EXPECT_TRUE(open("RO.TXT", 2).carry());
}

TEST_F(DosFiles, RenameAndDelete) {
  writeHostFile(drive / "A.TXT", "a");
  writeHostFile(drive / "B.TXT", "b");
  EXPECT_EQ(rename("A.TXT", "B.TXT").ax, 5);  // the new name is taken
  EXPECT_FALSE(rename("a.txt", "c.txt").carry());
  EXPECT_EQ(readHostFile(drive / "C.TXT"), "a");
  EXPECT_FALSE(fs::exists(drive / "A.TXT"));
  EXPECT_FALSE(nameCall(0x4100, "C.TXT").carry());
  EXPECT_FALSE(fs::exists(drive / "C.TXT"));
  EXPECT_EQ(nameCall(0x4100, "C.TXT").ax, 2);
  EXPECT_EQ(open("NONE.TXT", 0).ax, 2);
  EXPECT_EQ(open("NODIR\\X.TXT", 0).ax, 3);
  EXPECT_EQ(open("A.TXT", 3).ax, 12);
}

TEST_F(DosFiles, HandlesAreCheckedAndClosedWithTheirProgram) {
  EXPECT_EQ(close(77).ax, 6);
  Regs r;
  r.ax = 0x3F00;
  r.bx = 77;
  r.cx = 1;
  EXPECT_EQ(int21(r).ax, 6);
  writeHostFile(drive / "A.TXT", "a");
  uint16_t leaked = 0;
  addProgram("LEAK.COM", [&](Machine&, Regs&) { leaked = open("A.TXT", 0).ax; });
  dos->installProgramFiles();
  EXPECT_EQ(dos->runCommandLine("LEAK"), 0);
  ASSERT_GE(leaked, 5);
  EXPECT_EQ(close(leaked).ax, 6);  // DOS closed it when LEAK ended
}

// Names that would leave the drive folder, or that DOS does not allow.
TEST_F(DosFiles, NoNameReachesOutsideTheDriveFolder) {
  writeHostFile(parent / "OUT.TXT", "outside");
  fs::create_directory(parent / "OUTDIR");
  fs::create_directory_symlink(parent / "OUTDIR", drive / "LINK");
  fs::create_symlink(parent / "OUT.TXT", drive / "FLINK.TXT");
  fs::create_directory(drive / "SUB");
  auto before = snapshot(parent);

  const std::string names[] = {
      "..\\OUT.TXT",  "\\..\\OUT.TXT", "SUB\\..\\..\\OUT.TXT", (parent / "OUT.TXT").string(),
      "C:/OUT.TXT",   "D:\\OUT.TXT",   "LINK\\NEW.TXT",        "LINK\\..\\OUT.TXT",
      "FLINK.TXT",    "CON",           "NUL.TXT",              "LPT1",
      "A*.TXT",       "?.TXT",         "TOOLONGNAME.TXT",      "A.TOOLONG",
      "SUB\\\\X.TXT", "",              ".",                    "SUB\\",
      "A B.TXT",      "A.B.C",
  };
  for (const std::string& name : names) {
    struct Op {
      const char* what;
      Regs result;
    };
    Op ops[] = {
        {"create", create(name)},
        {"open", open(name, 2)},
        {"delete", nameCall(0x4100, name)},
        {"set attributes", nameCall(0x4301, name, 0x01)},
        {"change directory", nameCall(0x3B00, name)},
        {"rename to", rename("SUB\\..\\X", name)},
        {"exec", nameCall(0x4B00, name)},
    };
    for (const Op& op : ops) {
      EXPECT_TRUE(op.result.carry()) << op.what << " " << name;
      EXPECT_TRUE(op.result.ax == 2 || op.result.ax == 3 || op.result.ax == 5) << op.what << " " << name << " gave " << op.result.ax;
    }
  }
  writeHostFile(drive / "MINE.TXT", "m");
  for (const std::string& name : {std::string("..\\X.TXT"), std::string("LINK\\X.TXT"), std::string("FLINK.TXT")}) {
    Regs r = rename("MINE.TXT", name);
    EXPECT_TRUE(r.carry()) << name;
  }
  EXPECT_EQ(currentDirectory(), "");
  fs::remove(drive / "MINE.TXT");
  EXPECT_EQ(snapshot(parent), before);
}

// A full drive as DOS reports it: a write stores what fits and says how
// much; bytes overwritten in place need no room, and deleting a file gives
// its room back.
TEST_F(DosFiles, AFullDriveWritesFewerBytesThanAsked) {
  writeHostFile(drive / "OLD.TXT", "0123456789");
  dos->limitFreeSpace(4);
  Regs c = create("NEW.TXT");
  ASSERT_FALSE(c.carry());
  Regs w = write(c.ax, "abcdef");
  EXPECT_FALSE(w.carry());
  EXPECT_EQ(w.ax, 4);
  EXPECT_EQ(write(c.ax, "g").ax, 0);
  seek(c.ax, 0, 1);
  EXPECT_EQ(write(c.ax, "BCD").ax, 3) << "in place";
  close(c.ax);
  EXPECT_EQ(readHostFile(drive / "NEW.TXT"), "aBCD");

  EXPECT_FALSE(nameCall(0x4100, "OLD.TXT").carry());
  Regs o = open("NEW.TXT", 2);
  seek(o.ax, 2, 0);
  EXPECT_EQ(write(o.ax, "efghijklmnop").ax, 10);
  // Cutting the file makes room too.
  seek(o.ax, 0, 2);
  write(o.ax, "");
  EXPECT_EQ(write(o.ax, "xyz").ax, 3);
  close(o.ax);
  EXPECT_EQ(readHostFile(drive / "NEW.TXT"), "aBxyz");
}

TEST_F(DosFiles, ProgramFilesAreAddedOnlyWhereMissing) {
  fs::remove(drive / "COMMAND.COM");
  writeHostFile(drive / "command.com", "the user's own");
  writeHostFile(drive / "OTHER.TXT", "other");
  addProgram("TOOL.EXE", [](Machine&, Regs&) {});
  dos->installProgramFiles();
  EXPECT_EQ(readHostFile(drive / "command.com"), "the user's own");
  EXPECT_EQ(readHostFile(drive / "TOOL.EXE"), "program TOOL.EXE");
  EXPECT_EQ(readHostFile(drive / "OTHER.TXT"), "other");
  EXPECT_EQ(std::distance(fs::directory_iterator(drive), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace pc::testing
