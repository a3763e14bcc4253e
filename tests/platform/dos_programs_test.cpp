#include "tests/platform/dos_fixture.h"

namespace pc::testing {
namespace {

class DosPrograms : public DosFixture {
 protected:
  DosPrograms() {}

  // Exec from inside a program: name at PSP:200h, block at PSP:280h, tail
  // at PSP:300h, all in the caller's own block.
  Regs execFrom(uint16_t psp, const std::string& name, const std::string& tail, uint8_t al = 0,
                uint16_t environment = 0) {
    putz(psp, 0x200, name);
    m.write8(psp, 0x300, uint8_t(tail.size()));
    put(psp, 0x301, tail + "\r");
    m.write16(psp, 0x280, environment);
    m.writeFar(psp, 0x282, FarPtr{0x300, psp});
    m.writeFar(psp, 0x286, FarPtr{0x5C, psp});
    m.writeFar(psp, 0x28A, FarPtr{0x6C, psp});
    Regs r;
    r.ax = uint16_t(0x4B00 | al);
    r.ds = r.es = psp;
    r.dx = 0x200;
    r.bx = 0x280;
    return int21(r);
  }
  uint16_t returnCode() {
    Regs r;
    r.ax = 0x4D00;
    return int21(r).ax;
  }
  void exitWith(uint8_t code) {
    Regs r;
    r.ax = uint16_t(0x4C00 | code);
    int21(r);
  }
  std::string asciiz(uint16_t seg, uint16_t off) {
    std::string out;
    while (char c = char(m.read8(seg, off++))) out += c;
    return out;
  }
};

TEST_F(DosPrograms, AProgramSeesItsCommandTailAndPrefixAsDosBuildsThem) {
  struct Seen {
    std::string tail;
    uint8_t carriageReturn = 0;
    uint16_t psp = 0, ds = 0, es = 0, int20 = 0, parent = 0, top = 0;
    std::string environment;
    std::string path;
    std::vector<MemoryBlockInfo> chain;
  } seen;
  addProgram("SHOWTAIL.COM", [&](Machine& mm, Regs& r) {
    Regs q;
    q.ax = 0x6200;
    seen.psp = int21(q).bx;
    seen.ds = r.ds;
    seen.es = r.es;
    uint8_t count = mm.read8(r.ds, 0x80);
    seen.tail = get(r.ds, 0x81, count);
    seen.carriageReturn = mm.read8(r.ds, uint16_t(0x81 + count));
    seen.int20 = mm.read16(r.ds, 0);
    seen.parent = mm.read16(r.ds, 0x16);
    seen.top = mm.read16(r.ds, 2);
    uint16_t env = mm.read16(r.ds, 0x2C);
    uint16_t off = 0;
    while (mm.read8(env, off) != 0) {
      std::string s = asciiz(env, off);
      seen.environment += s + ";";
      off = uint16_t(off + s.size() + 1);
    }
    EXPECT_EQ(mm.read16(env, uint16_t(off + 1)), 1);
    seen.path = asciiz(env, uint16_t(off + 3));
    seen.chain = dos->memoryChain();
  }, 0x20);
  boot();
  EXPECT_EQ(dos->runCommandLine("showtail  a\tB /x \xE4 "), 0);
  EXPECT_EQ(seen.tail, "  a\tB /x \xE4 ");
  EXPECT_EQ(seen.carriageReturn, 0x0D);
  EXPECT_EQ(seen.ds, seen.psp);
  EXPECT_EQ(seen.es, seen.psp);
  EXPECT_EQ(seen.int20, 0x20CD);
  EXPECT_EQ(seen.top, seen.psp + 0x30);
  EXPECT_EQ(seen.environment, "COMSPEC=C:\\COMMAND.COM;PATH=C:\\;PROMPT=$P$G;");
  EXPECT_EQ(seen.path, "C:\\SHOWTAIL.COM");
  // The parent is the command interpreter that ran the line.
  bool parentIsShell = std::any_of(seen.chain.begin(), seen.chain.end(), [&](const MemoryBlockInfo& b) {
    return b.segment == seen.parent && b.ownerName == "COMMAND";
  });
  EXPECT_TRUE(parentIsShell);
}

// A count byte beyond what the prefix holds must not let the tail run
// into the program behind the prefix; a given environment is copied.
TEST_F(DosPrograms, AnOverlongTailIsCutAndAGivenEnvironmentIsCopied) {
  struct Seen {
    uint8_t count = 0;
    uint8_t end = 0;
    uint8_t behindPrefix = 0;
    std::string firstString;
  } seen;
  addProgram("CHILD.COM", [&](Machine& mm, Regs& r) {
    seen.count = mm.read8(r.ds, 0x80);
    seen.end = mm.read8(r.ds, uint16_t(0x81 + seen.count));
    seen.behindPrefix = mm.read8(r.ds, 0x100);
    seen.firstString = asciiz(mm.read16(r.ds, 0x2C), 0);
  });
  addProgram("PARENT.COM", [&](Machine& mm, Regs& r) {
    uint16_t env = uint16_t(r.ds + 0x3C);  // inside its own block, behind the tail
    putz(env, 0, "ONLY=THIS");
    mm.write8(env, 10, 0);
    Regs e = execFrom(r.ds, "CHILD.COM", std::string(127, 'x'), 0, env);
    EXPECT_FALSE(e.carry());
  }, 0x40);
  boot();
  dos->runCommandLine("PARENT");
  EXPECT_EQ(seen.count, 126);
  EXPECT_EQ(seen.end, 0x0D);
  EXPECT_EQ(seen.behindPrefix, 0);
  EXPECT_EQ(seen.firstString, "ONLY=THIS");
}

TEST_F(DosPrograms, ExitCodesReachTheParentAndTheCommandLine) {
  addProgram("CODE7.COM", [&](Machine&, Regs&) { exitWith(7); });
  addProgram("RETURNS.COM", [](Machine&, Regs&) {});
  addProgram("INT20.COM", [&](Machine&, Regs&) {
    Regs r;
    m.intr(0x20, r);
    ADD_FAILURE() << "INT 20h returned";
  });
  addProgram("STAY.COM", [&](Machine&, Regs&) {
    Regs r;
    r.ax = 0x3105;
    r.dx = 0x10;
    int21(r);
  });
  struct Child {
    const char* name;
    uint16_t returnCode;  // AH kind, AL code
  };
  const Child children[] = {
      {"CODE7.COM", 0x0007}, {"RETURNS.COM", 0x0000}, {"INT20.COM", 0x0000}, {"STAY.COM", 0x0305}};
  std::vector<uint16_t> got;
  addProgram("PARENT.COM", [&](Machine&, Regs& r) {
    for (const Child& c : children) {
      Regs e = execFrom(r.ds, c.name, "");
      EXPECT_FALSE(e.carry()) << c.name;
      got.push_back(returnCode());
    }
    got.push_back(returnCode());  // asked twice: DOS answers once
    exitWith(3);
  });
  boot();
  EXPECT_EQ(dos->runCommandLine("CODE7"), 7);
  EXPECT_EQ(dos->runCommandLine("PARENT"), 3);
  EXPECT_EQ(got, (std::vector<uint16_t>{0x0007, 0x0000, 0x0000, 0x0305, 0x0000}));
}

TEST_F(DosPrograms, LoadErrorsReturnDosCodesAndLeaveMemoryAsItWas) {
  addProgram("HUGE.COM", [](Machine&, Regs&) { ADD_FAILURE() << "started"; }, 0xF000);
  addProgram("GONE.COM", [](Machine&, Regs&) { ADD_FAILURE() << "started"; });
  fs::create_directory(drive / "SUB");
  struct Case {
    const char* name;
    uint8_t al;
    uint16_t error;
  };
  const Case cases[] = {
      {"HUGE.COM", 1, 1},        {"HUGE.COM", 4, 1},          {"GONE.COM", 0, 2},
      {"SUB\\NONE.COM", 0, 2},   {"NODIR\\HUGE.COM", 0, 3},   {"..\\HUGE.COM", 0, 3},
      {"HUGE.COM", 0, 8},        {"SUB", 0, 5},
  };
  std::vector<MemoryBlockInfo> before, after;
  addProgram("LOADER.COM", [&](Machine&, Regs& r) {
    before = dos->memoryChain();
    for (const Case& c : cases) {
      Regs e = execFrom(r.ds, c.name, "", c.al);
      EXPECT_TRUE(e.carry()) << c.name;
      EXPECT_EQ(e.ax, c.error) << c.name << " AL=" << int(c.al);
    }
    after = dos->memoryChain();
  });
  boot();
  fs::remove(drive / "GONE.COM");
  dos->runCommandLine("LOADER");
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].segment, after[i].segment);
    EXPECT_EQ(before[i].paragraphs, after[i].paragraphs);
    EXPECT_EQ(before[i].owner, after[i].owner);
  }
}

TEST_F(DosPrograms, AnOverlayLoadCopiesTheFileToTheGivenSegment) {
  addProgram("OVL.EXE", [](Machine&, Regs&) { ADD_FAILURE() << "an overlay does not run"; });
  std::string loaded;
  addProgram("HOST.COM", [&](Machine& mm, Regs& r) {
    uint16_t target = uint16_t(r.ds + 0x38);
    mm.write16(r.ds, 0x280, target);  // load segment
    mm.write16(r.ds, 0x282, 0);       // relocation factor
    putz(r.ds, 0x200, "OVL.EXE");
    Regs e;
    e.ax = 0x4B03;
    e.ds = e.es = r.ds;
    e.dx = 0x200;
    e.bx = 0x280;
    EXPECT_FALSE(int21(e).carry());
    loaded = get(target, 0, 16);
  });
  boot();
  dos->runCommandLine("HOST");
  EXPECT_EQ(loaded, "program OVL.EXE" + std::string(1, '\0'));
}

// A resident program keeps a routine in the part it keeps; one beyond it
// goes with the memory given back.
class DosResident : public DosPrograms {
 protected:
  static constexpr uint16_t kKept = 0x20;
  DosResident() {
    addProgram("TSR.COM", [&](Machine& mm, Regs& r) {
      uint16_t psp = r.ds;
      tsrPsp = psp;
      mm.registerRoutine(FarPtr{0x0180, psp}, [&mm, psp](Regs& q) {
        q.ax = uint16_t(mm.read16(psp, 0x0100) + 1);
        mm.write16(psp, 0x0100, q.ax);
      });
      mm.registerRoutine(FarPtr{0x0300, psp}, [](Regs&) {});  // in the part given back
      Regs v;
      v.ax = 0x2560;
      v.ds = psp;
      v.dx = 0x0180;
      int21(v);
      Regs k;
      k.ax = 0x3100;
      k.dx = kKept;
      int21(k);
    }, 0x40);
    addProgram("CALLER.COM", [&](Machine&, Regs&) {
      Regs r;
      m.intr(0x60, r);
      callerSaw = r.ax;
    });
    addProgram("FREEIT.COM", [&](Machine& mm, Regs&) {
      Regs v;
      v.ax = 0x3560;
      uint16_t seg = int21(v).es;
      Regs f;
      f.ax = 0x4900;
      f.es = mm.read16(seg, 0x2C);
      EXPECT_FALSE(int21(f).carry());
      f.ax = 0x4900;
      f.es = seg;
      EXPECT_FALSE(int21(f).carry());
      f.ax = 0x4900;
      f.es = seg;
      EXPECT_EQ(int21(f).ax, 9);  // already free
    });
    boot();
  }
  uint16_t tsrPsp = 0;
  uint16_t callerSaw = 0;
};

TEST_F(DosResident, KeptRoutinesStayCallableWhileLaterProgramsRun) {
  EXPECT_EQ(dos->runCommandLine("TSR"), 0);
  EXPECT_TRUE(m.hasRoutine(FarPtr{0x0180, tsrPsp}));
  EXPECT_FALSE(m.hasRoutine(FarPtr{0x0300, tsrPsp}));
  EXPECT_EQ(dos->runCommandLine("CALLER"), 0);
  EXPECT_EQ(callerSaw, 1);
  EXPECT_EQ(dos->runCommandLine("CALLER"), 0);
  EXPECT_EQ(callerSaw, 2);
  auto chain = dos->memoryChain();
  auto block = std::find_if(chain.begin(), chain.end(), [&](const MemoryBlockInfo& b) { return b.segment == tsrPsp; });
  ASSERT_NE(block, chain.end());
  EXPECT_EQ(block->paragraphs, kKept);
  EXPECT_EQ(block->owner, tsrPsp);
  EXPECT_EQ(block->ownerName, "TSR");
}

TEST_F(DosResident, FreeingTheBlocksUnregistersTheRoutinesAndALeftVectorIsAClearError) {
  dos->runCommandLine("TSR");
  EXPECT_EQ(dos->runCommandLine("FREEIT"), 0);
  EXPECT_FALSE(m.hasRoutine(FarPtr{0x0180, tsrPsp}));
  for (const MemoryBlockInfo& b : dos->memoryChain()) EXPECT_NE(b.owner, tsrPsp);
  Regs r;
  try {
    m.intr(0x60, r);
    FAIL() << "no error";
  } catch (const PcFatal& e) {
    EXPECT_NE(std::string(e.what()).find("interrupt 60h leads to"), std::string::npos) << e.what();
  }
}

TEST_F(DosPrograms, MemoryBlocksAllocateResizeFreeAndGoWithTheirProgram) {
  struct Step {
    const char* what;
    uint16_t error;
  };
  std::vector<std::string> problems;
  addProgram("MEM.COM", [&](Machine&, Regs&) {
    Regs a;
    a.ax = 0x4800;
    a.bx = 0x100;
    a = int21(a);
    ASSERT_FALSE(a.carry());
    uint16_t seg = a.ax;
    Regs big;
    big.ax = 0x4800;
    big.bx = 0xFFFF;
    big = int21(big);
    EXPECT_EQ(big.ax, 8);
    uint16_t largest = big.bx;
    EXPECT_GT(largest, 0x1000);
    big.ax = 0x4800;
    big.bx = largest;
    big = int21(big);  // exactly the largest block fits
    ASSERT_FALSE(big.carry());
    Regs g;
    g.ax = 0x4A00;
    g.es = seg;
    g.bx = 0x200;
    g = int21(g);  // the block behind is taken
    EXPECT_EQ(g.ax, 8);
    EXPECT_EQ(g.bx, 0x100);
    Regs f;
    f.ax = 0x4900;
    f.es = big.ax;
    EXPECT_FALSE(int21(f).carry());
    g.ax = 0x4A00;
    g.es = seg;
    g.bx = 0x200;
    EXPECT_FALSE(int21(g).carry());
    g.ax = 0x4A00;
    g.bx = 0x80;
    EXPECT_FALSE(int21(g).carry());
    f.ax = 0x4900;
    f.es = uint16_t(seg + 1);  // not a block
    EXPECT_EQ(int21(f).ax, 9);
    // Leaves without freeing: DOS frees it.
  });
  boot();
  auto before = dos->memoryChain();
  dos->runCommandLine("MEM");
  auto after = dos->memoryChain();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(before.back().paragraphs, after.back().paragraphs);
  EXPECT_EQ(after.back().owner, 0);
}

TEST_F(DosPrograms, AHookCountsItsCallsChainsOnAndGivesTheVectorBack) {
  boot();
  int calls = 0;
  FarPtr original = m.registerRomRoutine([&](Regs&) { ++calls; });
  m.setVector(0x61, original);
  dos->hookInterrupt(0x61);
  EXPECT_NE(m.vector(0x61), original);
  Regs r;
  m.intr(0x61, r);
  m.intr(0x61, r);
  auto chain = dos->memoryChain();
  EXPECT_TRUE(std::any_of(chain.begin(), chain.end(), [](const MemoryBlockInfo& b) { return b.ownerName == "HOOK"; }));
  EXPECT_EQ(dos->unhookInterrupt(0x61), 2u);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(m.vector(0x61), original);
  EXPECT_THROW(dos->unhookInterrupt(0x61), std::runtime_error);

  // Hooked again after it: the vector stays with the later one.
  dos->hookInterrupt(0x61);
  FarPtr hook = m.vector(0x61);
  FarPtr later = m.registerRomRoutine([](Regs&) {});
  m.setVector(0x61, later);
  EXPECT_EQ(dos->unhookInterrupt(0x61), 0u);
  EXPECT_EQ(m.vector(0x61), later);
  EXPECT_FALSE(m.hasRoutine(hook));
}

TEST_F(DosPrograms, VectorsAreSetAndRead) {
  boot();
  Regs set;
  set.ax = 0x2577;
  set.ds = 0x1234;
  set.dx = 0x5678;
  int21(set);
  Regs getv;
  getv.ax = 0x3577;
  getv = int21(getv);
  EXPECT_EQ(getv.es, 0x1234);
  EXPECT_EQ(getv.bx, 0x5678);
}

TEST_F(DosPrograms, AProgramEndWithNoProgramRunningIsAClearError) {
  boot();
  Regs r;
  r.ax = 0x4C00;
  EXPECT_THROW(int21(r), PcFatal);
}

TEST_F(DosPrograms, ACommandLineTooLongForATailIsRefused) {
  boot();
  EXPECT_THROW(dos->runCommandLine(std::string(124, 'A')), std::runtime_error);
}

}  // namespace
}  // namespace pc::testing
