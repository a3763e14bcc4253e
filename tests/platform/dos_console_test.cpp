#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

constexpr uint16_t kSeg = 0x9000;

class DosConsole : public DosFixture {
 protected:
  DosConsole() { boot(); }
  Regs call(uint16_t ax, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.dx = dx;
    r.ds = kSeg;
    return int21(r);
  }
};

TEST_F(DosConsole, OutputReachesTheScreenAndTheRecordPerHandle) {
  put(kSeg, 0, "out\r\n");
  put(kSeg, 0x10, "err\x07");
  put(kSeg, 0x20, "dollar$not this");
  Regs w;
  w.ax = 0x4000;
  w.ds = kSeg;
  w.bx = 1;
  w.cx = 5;
  w.dx = 0;
  EXPECT_EQ(int21(w).ax, 5);
  w.ax = 0x4000;
  w.bx = 2;
  w.cx = 4;
  w.dx = 0x10;
  int21(w);
  call(0x0200, 'A');
  call(0x0900, 0x20);
  call(0x0600, 'B');
  call(0x0200, '\t');
  call(0x0200, '|');
  auto records = dos->takeOutput();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].handle, 1);
  EXPECT_EQ(records[0].bytes, "out\r\n");
  EXPECT_EQ(records[1].handle, 2);
  EXPECT_EQ(records[1].bytes, "err\x07");
  EXPECT_EQ(records[2].bytes, "AdollarB\t|");
  // The teletype has no tab: DOS pads to column 16.
  EXPECT_EQ(screen, "out\r\nerr\x07" "AdollarB     |");
  EXPECT_TRUE(dos->takeOutput().empty());
}

TEST_F(DosConsole, PollingForAKeyLetsTheSessionDeliverOneFirst) {
  struct Case {
    const char* what;
    std::deque<uint16_t> waiting, later;
    uint16_t function;
    bool zero;
    uint8_t al;
    int waits;
  };
  const Case cases[] = {
      {"06h, key waiting", {0x1E61}, {}, 0x06FF, false, 'a', 0},
      {"06h, key after a wait", {}, {0x1E61}, 0x06FF, false, 'a', 1},
      {"0Bh, key waiting", {0x1E61}, {}, 0x0B00, false, 0xFF, 0},
      {"0Bh, key after a wait", {}, {0x1E61}, 0x0B00, false, 0xFF, 1},
  };
  for (const Case& c : cases) {
    keys = c.waiting;
    laterKeys = c.later;
    waits = 0;
    Regs r = call(c.function, 0x00FF);
    EXPECT_EQ(r.al(), c.al) << c.what;
    if (c.function == 0x06FF) {
      EXPECT_EQ(r.zero(), c.zero) << c.what;
    }
    EXPECT_EQ(waits, c.waits) << c.what;
  }
  // No key at all: the session ends rather than the program spinning.
  keys.clear();
  laterKeys.clear();
  EXPECT_THROW(call(0x06FF, 0x00FF), SessionEnded);
}

TEST_F(DosConsole, ExtendedKeysArriveAsZeroThenTheScanCode) {
  keys = {0x4800, 0x1C0D};
  EXPECT_EQ(call(0x0700).al(), 0);
  EXPECT_EQ(call(0x06FF, 0xFF).al(), 0x48);
  EXPECT_EQ(call(0x0800).al(), 0x0D);
  keys = {0x3B00};
  EXPECT_EQ(call(0x0100).al(), 0);
  EXPECT_EQ(call(0x0100).al(), 0x3B);
  keys = {0x1E61};
  EXPECT_EQ(call(0x0100).al(), 'a');
  EXPECT_EQ(dos->takeOutput().back().bytes, "a");  // 01h echoes
}

TEST_F(DosConsole, BufferedLineInputEditsAndStopsAtItsCapacity) {
  struct Case {
    const char* typed;
    uint8_t capacity;
    const char* line;
  };
  const Case cases[] = {
      {"ab\bc\r", 10, "ac"},
      {"\b\bx\r", 10, "x"},
      {"toolong\r", 4, "too"},
      {"abc\x1b" "d\r", 10, "d"},
  };
  for (const Case& c : cases) {
    typeKeys(c.typed);
    m.write8(kSeg, 0x100, c.capacity);
    call(0x0A00, 0x100);
    uint8_t count = m.read8(kSeg, 0x101);
    EXPECT_EQ(get(kSeg, 0x102, count), c.line) << c.typed;
    EXPECT_EQ(m.read8(kSeg, uint16_t(0x102 + count)), 0x0D) << c.typed;
  }
  keys = {0x4800};
  typeKeys("k\r");
  m.write8(kSeg, 0x100, 10);
  call(0x0A00, 0x100);
  EXPECT_EQ(get(kSeg, 0x102, m.read8(kSeg, 0x101)), "k");  // the extended key is left out
}

// The buffer's last line is the template when its count and carriage
// return say so; F1 and Right copy one of its characters, F3 the rest.
TEST_F(DosConsole, BufferedLineInputCopiesFromTheTemplateItHolds) {
  constexpr uint16_t kF1 = 0x3B00, kF3 = 0x3D00, kRight = 0x4D00, kEnter = 0x1C0D;
  struct Case {
    const char* name;
    const char* held;  // the buffer's line from the last call
    bool closed;       // the carriage return behind it is there
    uint8_t capacity;
    std::vector<uint16_t> typed;
    const char* line;
  };
  const Case cases[] = {
      {"F3 repeats the line", "DIR A:", true, 20, {kF3, kEnter}, "DIR A:"},
      {"F1 and Right copy one each", "DIR A:", true, 20, {kF1, kRight, 0x1E61, kF3, kEnter}, "DIa A:"},
      {"F3 after the template's end adds nothing", "AB", true, 20, {0x2D78, 0x2D78, 0x2D78, kF3, kEnter}, "xxx"},
      {"a line as long as the buffer is no template", "ABCDE", true, 5, {kF3, kEnter}, ""},
      {"no carriage return: no template", "DIR", false, 20, {kF3, kEnter}, ""},
  };
  for (const Case& c : cases) {
    std::string held = c.held;
    m.write8(kSeg, 0x100, c.capacity);
    m.write8(kSeg, 0x101, uint8_t(held.size()));
    for (size_t i = 0; i < held.size(); ++i) m.write8(kSeg, uint16_t(0x102 + i), uint8_t(held[i]));
    m.write8(kSeg, uint16_t(0x102 + held.size()), c.closed ? 0x0D : 0x20);
    keys.assign(c.typed.begin(), c.typed.end());
    call(0x0A00, 0x100);
    EXPECT_EQ(get(kSeg, 0x102, m.read8(kSeg, 0x101)), c.line) << c.name;
  }
}

TEST_F(DosConsole, ReadingStandardInputGivesTheLineWithItsEnd) {
  typeKeys("hello\r");
  Regs r;
  r.ax = 0x3F00;
  r.bx = 0;
  r.cx = 4;
  r.ds = kSeg;
  r.dx = 0;
  r = int21(r);
  EXPECT_EQ(get(kSeg, 0, r.ax), "hell");
  r.ax = 0x3F00;
  r.cx = 100;
  r = int21(r);
  EXPECT_EQ(get(kSeg, 0, r.ax), "o\r\n");
}

}  // namespace
}  // namespace pc::testing
