#include <gtest/gtest.h>

#include <string>

#include "driver/core/job_status.h"
#include "driver/printer/channel.h"
#include "driver/printer/commands.h"
#include "tests/driver/core_fixture.h"

namespace dumpo {
namespace {

using testing::DriverFixture;
using Bytes = std::vector<uint8_t>;

Bytes bytes(std::initializer_list<int> list) {
  Bytes b;
  for (int v : list) b.push_back(uint8_t(v));
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Printing : DriverFixture {
  explicit Printing(const BuildProfile& p = kProfile24H) : DriverFixture(p) {
    ctx.set(dv::port, 1);
    ctx.set(dv::savedKeyboard, 0);
    selectSender(ctx);
  }
};

const Bytes kReset = bytes({0x1B, 0x40, 0x12, 0x1B, 0x4A, 0x18, 0x0D});
const Bytes kColour0 = bytes({0x1B, 0x72, 0x00});
const Bytes kTextTail = bytes({0x1B, 0x46, 0x1B, 0x2D, 0x00, 0x1B, 0x52, 0x00, 0x1B, 0x74, 0x01, 0x1B, 0x36});

TEST(PrinterChannel, SendStringEscapes) {
  struct Case {
    const char* text;
    Bytes sent;
  };
  const Case cases[] = {
      {"AB", bytes({'A', 'B'})},
      {"\\A", bytes({'A'})},
      {"\\7", bytes({7})},
      {"x\\0y", bytes({'x', 0, 'y'})},
      {"\\\\", bytes({'\\'})},
      {"ab\\", bytes({'a', 'b'})},
      {"", bytes({})},
  };
  for (const Case& c : cases) {
    Printing f;
    sendString(f.ctx, c.text);
    EXPECT_EQ(f.printer.bytes, c.sent) << c.text;
  }
}

// A run holds its bytes until send(), in the order they were sent, bytes
// and columns alike, however long the line grows past the buffer made
// for the widest pass.
TEST(PrinterChannel, ARunSendsEveryByteInOrderEvenPastItsBuffer) {
  for (size_t columns : {size_t(3), size_t(5000)}) {
    Printing f;
    Bytes expected;
    {
      PrinterRun run(f.ctx);
      const uint8_t three[3] = {0xA1, 0xA2, 0xA3};
      for (size_t i = 0; i < columns; ++i) {
        uint8_t b = uint8_t(i);
        sendByte(f.ctx, b);
        sendColumn(f.ctx, three, i % 2 ? 3 : 1);
        expected.push_back(b);
        expected.insert(expected.end(), three, three + (i % 2 ? 3 : 1));
      }
      sendBytes(f.ctx, three, 2);
      expected.insert(expected.end(), three, three + 2);
      EXPECT_TRUE(f.printer.bytes.empty()) << "held until send()";
      run.send();
    }
    EXPECT_EQ(f.printer.bytes, expected) << columns << " columns";
  }
}

TEST(PrinterChannel, EachPortHasItsSender) {
  struct Case {
    uint8_t port;
    uint8_t service;
    uint8_t function;
    uint16_t unit;
  };
  const Case cases[] = {{1, 0x17, 0, 0}, {2, 0x17, 0, 1}, {3, 0x17, 0, 2}, {4, 0x14, 1, 0}, {5, 0x14, 1, 1}};
  for (const Case& c : cases) {
    DriverFixture f(kProfile24H);
    std::vector<std::pair<uint8_t, pc::Regs>> calls;
    for (uint8_t service : {uint8_t(0x14), uint8_t(0x17)}) {
      testing::fakeInterrupt(f.m, service, [&calls, service](pc::Regs& r) {
        calls.emplace_back(service, r);
        r.setAh(0);
      });
    }
    f.ctx.set(dv::port, c.port);
    selectSender(f.ctx);
    sendByte(f.ctx, 0x41);
    ASSERT_EQ(calls.size(), 1u) << "port " << int(c.port);
    EXPECT_EQ(calls[0].first, c.service);
    EXPECT_EQ(calls[0].second.ah(), c.function);
    EXPECT_EQ(calls[0].second.al(), 0x41);
    EXPECT_EQ(calls[0].second.dx, c.unit);
  }
}

TEST(PrinterChannel, TimeOutGivesStatusFourAndSilencesTheRestOfTheJob) {
  struct Case {
    uint8_t port;
    uint8_t service;
    uint8_t timeOutAh;
    uint8_t harmlessAh;
  };
  for (Case c : {Case{1, 0x17, 0x01, 0xB8}, Case{4, 0x14, 0x80, 0x7F}}) {
    DriverFixture f(kProfile24H);
    int calls = 0;
    bool timeOut = false;
    uint8_t harmless = c.harmlessAh;
    testing::fakeInterrupt(f.m, c.service, [&](pc::Regs& r) {
      ++calls;
      r.setAh(timeOut ? c.timeOutAh : harmless);
    });
    f.ctx.set(dv::port, c.port);
    selectSender(f.ctx);
    sendByte(f.ctx, 1);  // other status bits are ignored
    EXPECT_EQ(jobStatus(f.ctx), JobStatus::Running);
    timeOut = true;
    sendByte(f.ctx, 2);
    sendString(f.ctx, "more");
    EXPECT_EQ(jobStatus(f.ctx), JobStatus::PrinterTimedOut);
    EXPECT_EQ(calls, 2) << "nothing tried after the time-out";
    timeOut = false;
    selectSender(f.ctx);  // the next print
    sendByte(f.ctx, 3);
    EXPECT_EQ(calls, 3);
  }
}

TEST(PrinterCommands, BeginPrintByPrintModeAndTypeface) {
  struct Case {
    const BuildProfile* build;
    uint8_t printMode;
    uint8_t typeface;
    Bytes setUp;  // between colour 0 and the text tail
  };
  const Case cases[] = {
      {&kProfile24H, 1, 0, bytes({0x1B, 0x50, 0x1B, 0x78, 0, 0x1B, 0x35})},
      {&kProfile24H, 2, 1, bytes({0x1B, 0x4D, 0x1B, 0x78, 0, 0x1B, 0x34})},
      {&kProfile24H, 3, 11, bytes({0x1B, 0x67, 0x1B, 0x78, 1, 0x1B, 0x6B, 4, 0x1B, 0x34})},
      {&kProfile24H, 4, 2, bytes({0x1B, 0x50, 0x0F, 0x1B, 0x78, 1, 0x1B, 0x6B, 0, 0x1B, 0x35})},
      {&kProfile24L, 5, 6, bytes({0x1B, 0x4D, 0x0F, 0x1B, 0x78, 1, 0x1B, 0x6B, 2, 0x1B, 0x35})},
      {&kProfile24L, 5, 9, bytes({0x1B, 0x4D, 0x0F, 0x1B, 0x78, 1, 0x1B, 0x6B, 3, 0x1B, 0x34})},
      {&kProfile24H, 1, 10, bytes({0x1B, 0x50, 0x1B, 0x78, 1, 0x1B, 0x6B, 4, 0x1B, 0x35})},
      {&kProfile24H, 1, 3, bytes({0x1B, 0x50, 0x1B, 0x78, 1, 0x1B, 0x6B, 0, 0x1B, 0x34})},
      {&kProfile24H, 1, 7, bytes({0x1B, 0x50, 0x1B, 0x78, 1, 0x1B, 0x6B, 2, 0x1B, 0x34})},
      {&kProfile24H, 1, 8, bytes({0x1B, 0x50, 0x1B, 0x78, 1, 0x1B, 0x6B, 3, 0x1B, 0x35})},
      {&kProfile9, 1, 4, bytes({0x1B, 0x50, 0x1B, 0x78, 1, 0x1B, 0x6B, 1, 0x1B, 0x35})},
      {&kProfile9, 2, 5, bytes({0x1B, 0x4D, 0x1B, 0x78, 1, 0x1B, 0x6B, 1, 0x1B, 0x34})},
      {&kProfile9, 3, 0, bytes({0x1B, 0x50, 0x0F, 0x1B, 0x78, 0, 0x1B, 0x35})},
      {&kProfile9, 4, 1, bytes({0x1B, 0x4D, 0x0F, 0x1B, 0x78, 0, 0x1B, 0x34})},
  };
  for (const Case& c : cases) {
    Printing f(*c.build);
    f.ctx.set(dv::printMode, c.printMode);
    f.ctx.set(dv::typeface, c.typeface);
    f.ctx.set(dv::boldOn, 1);
    f.ctx.set(dv::underlineOn, 1);
    beginPrint(f.ctx);
    EXPECT_EQ(f.printer.bytes, kReset + kColour0 + c.setUp + kTextTail)
        << c.build->name << " mode " << int(c.printMode) << " typeface " << int(c.typeface);
    EXPECT_EQ(f.ctx.get(dv::boldOn), 0);
    EXPECT_EQ(f.ctx.get(dv::underlineOn), 0);
    EXPECT_EQ(f.speaker.tones.size(), 1u) << "start tone";
  }
}

TEST(PrinterCommands, BeginGraphicPrintAndTheFlush) {
  struct Case {
    const BuildProfile* build;
    uint8_t flush;
    size_t zeros;
  };
  for (Case c : {Case{&kProfile24H, 0, 0}, Case{&kProfile24H, 1, 8640}, Case{&kProfile24L, 1, 8640},
                 Case{&kProfile9, 1, 1920}}) {
    Printing f(*c.build);
    f.ctx.set(dv::printMode, 0);
    f.ctx.set(dv::flushBeforePrint, c.flush);
    f.ctx.set(dv::currentColour, 2);
    beginPrint(f.ctx);
    EXPECT_EQ(f.printer.bytes, Bytes(c.zeros, 0) + kReset + kColour0) << c.build->name;
    EXPECT_EQ(f.ctx.get(dv::currentColour), 0);
  }
}

TEST(PrinterCommands, BeginPrintPollsTheKeyboardAndSelectsTheSender) {
  DriverFixture f(kProfile24H);
  f.ctx.set(dv::port, 2);
  f.ctx.set(dv::savedKeyboard, 0);
  f.keyboard.keys = {{0x1B, 0x01}};
  beginPrint(f.ctx);
  EXPECT_EQ(jobStatus(f.ctx), JobStatus::CancelledWhilePrinting);
  ASSERT_FALSE(f.printer.printerNumbers.empty());
  EXPECT_EQ(f.printer.printerNumbers[0], 1);
}

TEST(PrinterCommands, EndPrintByFormFeedBits) {
  const Bytes textReset = bytes({0x1B, 0x40, 0x0D});
  struct Case {
    uint8_t printMode;
    uint8_t jobFormFeed;
    Bytes tail;
  };
  const Case cases[] = {
      {2, 0, {}}, {2, 1, bytes({0x0C}) + textReset}, {2, 2, {}}, {2, 3, bytes({0x0C}) + textReset},
      {0, 0, {}}, {0, 1, {}},                        {0, 2, bytes({0x0C})}, {0, 3, bytes({0x0C})},
  };
  for (const Case& c : cases) {
    Printing f;
    f.ctx.set(dv::printMode, c.printMode);
    f.ctx.set(dv::jobFormFeed, c.jobFormFeed);
    endPrint(f.ctx);
    EXPECT_EQ(f.printer.bytes, kColour0 + c.tail)
        << "printMode " << int(c.printMode) << " jobFormFeed " << int(c.jobFormFeed);
  }
}

TEST(PrinterCommands, PassColoursAreSentOnlyWhenTheyChange) {
  Printing f;
  for (int pass : {0, 0, 1, 2, 2, 3}) selectPassColour(f.ctx, pass);
  EXPECT_EQ(f.printer.bytes, bytes({0x1B, 0x72, 4, 0x1B, 0x72, 1, 0x1B, 0x72, 2, 0x1B, 0x72, 0}));
  f.printer.bytes.clear();
  f.ctx.set(dv::colourPrint, 0);
  for (int pass : {0, 1, 2}) selectPassColour(f.ctx, pass);
  EXPECT_TRUE(f.printer.bytes.empty());
  resetColour(f.ctx);
  EXPECT_EQ(f.printer.bytes, kColour0) << "sent also without colour printing";
}

TEST(PrinterCommands, BoldAndUnderlineAreSentOnlyWhenTheRecordedStateDiffers) {
  Printing f;
  ensureBold(f.ctx, true);
  ensureBold(f.ctx, true);
  ensureUnderline(f.ctx, true);
  ensureUnderline(f.ctx, false);
  ensureBold(f.ctx, false);
  ensureUnderline(f.ctx, false);
  EXPECT_EQ(f.printer.bytes,
            bytes({0x1B, 0x45, 0x1B, 0x2D, 1, 0x1B, 0x2D, 0, 0x1B, 0x46}));
  f.printer.bytes.clear();
  doubleWidthOn(f.ctx);
  doubleWidthOff(f.ctx);
  feed(f.ctx, 24);
  carriageReturn(f.ctx);
  lineFeed(f.ctx);
  formFeed(f.ctx);
  EXPECT_EQ(f.printer.bytes, bytes({0x1B, 0x57, 1, 0x1B, 0x57, 0, 0x1B, 0x4A, 24, 0x0D, 0x0A, 0x0C}));
}

TEST(PrinterCommands, BitImageHeaderWithMargin) {
  struct Case {
    uint8_t mode;
    uint16_t n, margin;
    Bytes head;
    size_t zeros;
  };
  const Case cases[] = {
      {39, 600, 420, bytes({0x1B, 0x2A, 0x27, 0xFC, 0x03}), 1260},
      {4, 300, 10, bytes({0x1B, 0x2A, 0x04, 0x36, 0x01}), 10},
      {33, 2, 0, bytes({0x1B, 0x2A, 0x21, 0x02, 0x00}), 0},
  };
  for (const Case& c : cases) {
    Printing f;
    sendBitImageHeader(f.ctx, c.mode, c.n, c.margin);
    EXPECT_EQ(f.printer.bytes, c.head + Bytes(c.zeros, 0)) << "mode " << int(c.mode);
  }
}

TEST(PrinterCommands, ColumnOutputRepeatsTheLastColumnExceptInDensitiesThreeAndForty) {
  struct Case {
    uint8_t density;
    Bytes repeated;
  };
  const uint8_t column[3] = {0x11, 0x22, 0x33};
  const Case cases[] = {
      {39, bytes({0x11, 0x22, 0x33})}, {33, bytes({0x11, 0x22, 0x33})}, {40, bytes({0, 0, 0})},
      {6, bytes({0x11})},              {3, bytes({0})},
  };
  for (const Case& c : cases) {
    Printing f;
    emitColumn(f.ctx, c.density, column);
    size_t n = c.repeated.size();
    EXPECT_EQ(f.printer.bytes, Bytes(column, column + n));
    f.printer.bytes.clear();
    repeatColumn(f.ctx, c.density);
    emptyColumn(f.ctx, c.density);
    EXPECT_EQ(f.printer.bytes, c.repeated + Bytes(n, 0)) << "density " << int(c.density);
  }
}

// The last column lives in the driver's data segment: what a column
// writes there is in the PC's memory at once, and a repeat sends what the
// memory holds, whoever wrote it.
TEST(PrinterCommands, TheLastColumnIsThePcsMemory) {
  Printing f;
  const uint8_t column[3] = {0x11, 0x22, 0x33};
  emitColumn(f.ctx, 39, column);
  for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(f.ctx.data.byteAt(dv::lastColumn, i), column[i]);
  f.m.write8(f.ctx.data.segment(), uint16_t(dv::lastColumn.offset + 1), 0x77);
  f.printer.bytes.clear();
  repeatColumn(f.ctx, 39);
  EXPECT_EQ(f.printer.bytes, bytes({0x11, 0x77, 0x33}));
}

}  // namespace
}  // namespace dumpo
