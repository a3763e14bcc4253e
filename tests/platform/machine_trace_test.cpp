// The machine's trace: the category words, the time column, who called an
// interrupt, port lines, vector changes however the table is written, and
// a trace that stops when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios/bios_data_area.h"
#include "platform/machine.h"
#include "platform/trace.h"

namespace pc {
namespace {

struct Lines : TraceSink {
  void line(std::string_view text) override { lines.emplace_back(text); }
  // The lines without their time column.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.substr(13));
    return out;
  }
  std::vector<std::string> lines;
};

TEST(TraceCategories, WordsAndListsOfThem) {
  struct Case {
    const char* list;
    std::optional<TraceCategories> set;
  } cases[] = {
      {"int", traceBit(TraceCategory::Int)},
      {"port", traceBit(TraceCategory::Port)},
      {"vector,dos", TraceCategories(traceBit(TraceCategory::Vector) | traceBit(TraceCategory::Dos))},
      {"int,port,vector,dos", kAllTraceCategories},
      {"all", kAllTraceCategories},
      {"dos,all", kAllTraceCategories},
      {"", std::nullopt},
      {"int,", std::nullopt},
      {",int", std::nullopt},
      {"INT", std::nullopt},
      {"int port", std::nullopt},
      {"ports", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    EXPECT_EQ(parseTraceCategories(k.list), k.set);
  }
}

TEST(TraceTime, WholeMicrosecondsInTwelveDigits) {
  EXPECT_EQ(traceTime(0), "000000000000");
  EXPECT_EQ(traceTime(kMicrosecond - 1), "000000000000");
  EXPECT_EQ(traceTime(kUnitsPerSecond), "000001000000");
  EXPECT_EQ(traceTime(kUnitsPerSecond * 3 + kUnitsPerSecond / 2), "000003500000");
  // Ten days fill the column; the arithmetic holds far beyond.
  EXPECT_EQ(traceTime(kUnitsPerSecond * 86400 * 10), "864000000000");
  EXPECT_EQ(traceTime(kUnitsPerSecond * 86400 * 365), "31536000000000");
}

class MachineTrace : public ::testing::Test {
 protected:
  static constexpr FarPtr kOuter{0x0100, 0x1234};
  static constexpr FarPtr kInner{0x0200, 0x1234};
  void SetUp() override {
    m.registerRoutine(kInner, [](Regs&) {});
    m.registerRoutine(kOuter, [this](Regs& r) {
      r.ax = 0x0E41;
      m.intr(0x61, r);
      m.callInterruptRoutine(kInner, r);
    });
    m.setVector(0x60, kOuter);
    m.setVector(0x61, kInner);
  }
  Machine m;
  Lines sink;
};

TEST_F(MachineTrace, InterruptLinesNameTheCallerAndTheHandler) {
  m.startTrace(traceBit(TraceCategory::Int), sink);
  Regs r;
  r.ax = 0x3D00;
  m.intr(0x60, r);
  m.setVector(0x08, kInner);  // the timer interrupt falls due as time passes
  m.burn(kTimerPeriod);
  std::vector<std::string> expected = {
      "int    60h AX=3D00 from host to 1234:0100",
      "int    61h AX=0E41 from 1234:0100 to 1234:0200",
      "int    call AX=0E41 from 1234:0100 to 1234:0200",
      "int    08h hardware IRQ 0 from host to 1234:0200",
  };
  EXPECT_EQ(sink.events(), expected);
  EXPECT_EQ(sink.lines[0].substr(0, 12), traceTime(kInterruptCallCost));  // after the call's own cost
}

TEST_F(MachineTrace, CodeNamesItselfAsTheCallerAndAnUnseenRoutineIsUnknown) {
  m.registerRoutine(FarPtr{0, 0x5000}, [this](Regs& r) {
    m.startTrace(traceBit(TraceCategory::Int), sink);  // the trace begins inside this routine
    m.intr(0x61, r);
    Machine::RunningAs program(m, FarPtr{0x0100, 0x4000});
    m.intr(0x61, r);
  });
  m.setVector(0x62, FarPtr{0, 0x5000});
  Regs r;
  m.intr(0x62, r);
  m.intr(0x61, r);
  std::vector<std::string> expected = {
      "int    61h AX=0000 from ? to 1234:0200",
      "int    61h AX=0000 from 4000:0100 to 1234:0200",
      "int    61h AX=0000 from host to 1234:0200",
  };
  EXPECT_EQ(sink.events(), expected);
}

TEST_F(MachineTrace, PortLinesShowDirectionPortAndValue) {
  m.startTrace(traceBit(TraceCategory::Port), sink);
  m.out(0x21, 0xFE);
  EXPECT_EQ(m.in(0x21), 0xFE);
  EXPECT_EQ(m.in(0x3FF), 0xFF);  // no device there
  std::vector<std::string> expected = {"port   out 0021 FE", "port   in  0021 FE", "port   in  03FF FF"};
  EXPECT_EQ(sink.events(), expected);
}

TEST_F(MachineTrace, EachWayOfWritingAVectorGivesOneLinePerChange) {
  constexpr FarPtr kNew{0x0080, 0x0148};
  struct Case {
    const char* what;
    void (*write)(Machine&, FarPtr);
    std::vector<std::string> expected;
  } cases[] = {
      {"setVector",
       [](Machine& machine, FarPtr p) { machine.setVector(0x60, p); },
       {"vector 60h 1234:0100 -> 0148:0080"}},
      {"the same vector again", [](Machine& machine, FarPtr) { machine.setVector(0x60, kOuter); }, {}},
      {"writeFar at segment 0",
       [](Machine& machine, FarPtr p) { machine.writeFar(0, 0x180, p); },
       {"vector 60h 1234:0100 -> 0148:0080"}},
      {"segment word first, then offset",
       [](Machine& machine, FarPtr p) {
         machine.write16(0, 0x182, p.segment);
         machine.write16(0, 0x180, p.offset);
       },
       {"vector 60h 1234:0100 -> 0148:0080"}},
      {"bytes through linear addresses",
       [](Machine& machine, FarPtr p) {
         for (uint32_t i = 0; i < 4; ++i)
           machine.write8(0x183 - i, uint8_t((p.segment << 16 | p.offset) >> (24 - 8 * i)));
       },
       {"vector 60h 1234:0100 -> 0148:0080"}},
      {"only the offset, then a port access",
       [](Machine& machine, FarPtr p) {
         machine.write16(0, 0x180, p.offset);
         machine.out(0x80, 0);
       },
       {"vector 60h 1234:0100 -> 1234:0080"}},
      {"two vectors in turn",
       [](Machine& machine, FarPtr p) {
         machine.write16(0, 0x180, p.offset);
         machine.writeFar(0, 0x184, p);
       },
       {"vector 60h 1234:0100 -> 1234:0080", "vector 61h 1234:0200 -> 0148:0080"}},
      {"the BIOS data area is no vector",
       [](Machine& machine, FarPtr) { machine.write16(bda::kSegment, bda::kShiftState.offset, 0x1234); },
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Machine::RunningAs host(m);
    m.setVector(0x60, kOuter);
    m.setVector(0x61, kInner);
    sink.lines.clear();
    m.startTrace(traceBit(TraceCategory::Vector), sink);
    k.write(m, kNew);
    m.flushTrace();
    m.stopTrace(kAllTraceCategories);
    EXPECT_EQ(sink.events(), k.expected);
  }
  // The watch writes through to memory, as the table is without a trace.
  m.startTrace(traceBit(TraceCategory::Vector), sink);
  m.setVector(0x60, kNew);
  EXPECT_EQ(m.vector(0x60), kNew);
  EXPECT_EQ(m.read16(0, 0x182), kNew.segment);
}

TEST_F(MachineTrace, ALineOfTheHostComesAfterTheVectorWriteBeforeIt) {
  m.startTrace(kAllTraceCategories, sink);
  m.write16(0, 0x180, 0x0080);
  m.traceLine(TraceCategory::Dos, "25h set vector 60h");
  m.traceLine(TraceCategory::Dos, "25h returns CF=0 AX=2560");
  std::vector<std::string> expected = {"vector 60h 1234:0100 -> 1234:0080", "dos    25h set vector 60h",
                                       "dos    25h returns CF=0 AX=2560"};
  EXPECT_EQ(sink.events(), expected);
}

TEST_F(MachineTrace, StoppedCategoriesWriteNothing) {
  m.startTrace(kAllTraceCategories, sink);
  m.stopTrace(TraceCategories(traceBit(TraceCategory::Int) | traceBit(TraceCategory::Vector)));
  Regs r;
  m.intr(0x60, r);
  m.setVector(0x60, kInner);
  m.traceLine(TraceCategory::Dos, "30h version");
  m.stopTrace(kAllTraceCategories);
  m.out(0x80, 1);
  m.traceLine(TraceCategory::Dos, "30h version");
  EXPECT_EQ(sink.events(), std::vector<std::string>{"dos    30h version"});
  EXPECT_EQ(m.vector(0x60), kInner);
}

// A routine with a form for runs is called on its own for every byte
// while the trace is on, so the trace shows every call; with the trace
// off the same calls go as one run.
TEST(MachineTraceRuns, EveryCallOfARunIsTracedWhileTheTraceIsOn) {
  struct Printer {
    std::string bytes;
    int runs = 0;
    void print(Regs& r) { bytes += char(r.al()); }
    size_t run(Regs&, const uint8_t* b, size_t count, QuietRun) {
      ++runs;
      bytes.append(reinterpret_cast<const char*>(b), count);
      return count;
    }
  } printer;
  Machine m;
  m.cli();
  m.setVector(0x17, m.registerRomRoutine(nativeRoutine<&Printer::print, &Printer::run>(&printer)));
  const uint8_t text[] = {'a', 'b', 'c'};
  Lines sink;
  m.startTrace(traceBit(TraceCategory::Int), sink);
  Regs r;
  EXPECT_EQ(m.intrEach(0x17, r, text, 3, 0), 3u);
  EXPECT_EQ(sink.events().size(), 3u);
  EXPECT_EQ(printer.runs, 0);
  m.stopTrace(traceBit(TraceCategory::Int));
  EXPECT_EQ(m.intrEach(0x17, r, text, 3, 0), 3u);
  EXPECT_EQ(printer.runs, 1);
  EXPECT_EQ(printer.bytes, "abcabc");
  EXPECT_EQ(m.now(), 6 * kInterruptCallCost) << "a run costs the time of its calls";
}

}  // namespace
}  // namespace pc
