// The program side of the PC: what the DOS client and the BIOS call
// helpers hand to the interrupt, seen by a stand-in service that records
// every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/guest/bios_calls.h"
#include "platform/guest/dos_client.h"
#include "platform/machine.h"

namespace pc {
namespace {

constexpr uint16_t kData = 0x3000;
constexpr uint16_t kScratch = 0x0100;

struct RecordingService {
  Machine m;
  std::vector<Regs> calls;
  std::vector<std::string> written;  // the bytes of every function 40h

  explicit RecordingService(uint8_t interrupt) {
    m.setVector(interrupt, m.registerRomRoutine([this](Regs& r) { record(r); }));
  }
  void record(Regs& r) {
    calls.push_back(r);
    if (r.ah() == 0x40) {
      std::string bytes;
      for (uint16_t i = 0; i < r.cx; ++i) bytes.push_back(char(m.read8(r.ds, uint16_t(r.dx + i))));
      written.push_back(bytes);
      r.ax = r.cx;
    }
  }
};

TEST(GuestDosClient, EveryCallCarriesTheDataSegmentAndTheCallersStack) {
  RecordingService dos(0x21);
  Regs stack;
  stack.ss = 0x4000;
  stack.sp = 0x0200;
  stack.ds = 0x5555;  // only the stack comes along
  guest::DosClient client(dos.m, kData, stack);
  client.close(7);
  client.setVector(0x1F, FarPtr{0x0010, 0x6000});
  client.freeMemory(0x7000);
  ASSERT_EQ(dos.calls.size(), 3u);
  for (const Regs& r : dos.calls) {
    EXPECT_EQ(r.ss, 0x4000);
    EXPECT_EQ(r.sp, 0x0200);
  }
  EXPECT_EQ(dos.calls[0].ds, kData);
  EXPECT_EQ(dos.calls[0].es, kData);
  EXPECT_EQ(dos.calls[0].bx, 7);
  EXPECT_EQ(dos.calls[1].ax, 0x251F);
  EXPECT_EQ((FarPtr{dos.calls[1].dx, dos.calls[1].ds}), (FarPtr{0x0010, 0x6000})) << "DS:DX is the new vector";
  EXPECT_EQ(dos.calls[2].es, 0x7000) << "ES is the block freed";
}

TEST(GuestDosClient, LongTextsGoOutInPiecesOfTheScratchBuffer) {
  struct Case {
    size_t length;
    std::vector<size_t> pieces;
  } cases[] = {{0, {}}, {1, {1}}, {256, {256}}, {257, {256, 1}}, {600, {256, 256, 88}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    RecordingService dos(0x21);
    guest::DosClient client(dos.m, kData, Regs{}, kScratch);
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text.push_back(char('A' + i % 26));
    client.writeText(1, text);
    std::string joined;
    ASSERT_EQ(dos.written.size(), c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(dos.written[i].size(), c.pieces[i]);
      joined += dos.written[i];
    }
    EXPECT_EQ(joined, text);
    for (const Regs& r : dos.calls) EXPECT_GE(r.dx, kScratch) << "the buffer is inside the scratch area";
  }
}

TEST(GuestDosClient, ANameDosCannotTakeFailsWithoutACall) {
  RecordingService dos(0x21);
  guest::DosClient client(dos.m, kData, Regs{}, kScratch);
  const std::string names[] = {std::string(128, 'A'), std::string("A\0B", 3)};
  for (const std::string& name : names) {
    guest::DosAnswer a = client.open(name, 0);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.value, 3) << "path not found";
  }
  EXPECT_TRUE(dos.calls.empty());
  client.open(std::string(127, 'A'), 2);
  ASSERT_EQ(dos.calls.size(), 1u);
  EXPECT_EQ(dos.calls[0].ax, 0x3D02);
  EXPECT_EQ(client.getString(dos.calls[0].dx, 200), std::string(127, 'A')) << "DS:DX is the name, NUL-terminated";
}

TEST(GuestBiosCalls, KeyboardCallsGoToTheSavedRoutineAndVideoCallsThroughTheVector) {
  RecordingService video(0x10);
  Machine& m = video.m;
  int chainCalls = 0;
  int savedCalls = 0;
  m.setVector(0x16, m.registerRomRoutine([&](Regs&) { ++chainCalls; }));
  FarPtr saved = m.registerRomRoutine([&](Regs& r) {
    ++savedCalls;
    r.ax = 0x1C0D;
  });
  Regs stack;
  stack.ss = 0x4000;
  stack.sp = 0x01F0;
  guest::BiosCaller caller(m, stack, saved);
  guest::bios::Key key = guest::bios::readKey(caller);
  EXPECT_EQ(savedCalls, 1);
  EXPECT_EQ(chainCalls, 0) << "the chain of interrupt 16h is passed by";
  EXPECT_EQ(key.character, 0x0D);
  EXPECT_EQ(key.scanCode, 0x1C);
  guest::bios::keyWaiting(guest::BiosCaller(m, stack));
  EXPECT_EQ(chainCalls, 1) << "without a saved routine the chain answers";
  guest::bios::writeCell(caller, 2, {'x', 0x1E}, 5);
  ASSERT_EQ(video.calls.size(), 1u);
  const Regs& r = video.calls[0];
  EXPECT_EQ(r.ax, 0x0900 | 'x');
  EXPECT_EQ(r.bx, 0x021E);
  EXPECT_EQ(r.cx, 5);
  EXPECT_EQ(r.ss, 0x4000);
  EXPECT_EQ(r.sp, 0x01F0);
}

}  // namespace
}  // namespace pc
