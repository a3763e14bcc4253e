// Programs and memory: exec (4Bh), the program ends (4Ch, 31h, INT 20h,
// INT 27h), the return code (4Dh), the current prefix (62h), memory blocks
// (48h, 49h, 4Ah) and the vectors (25h, 35h).
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/kernel.h"

namespace pc::dos {

namespace {

// Parameter block of exec with AL = 0.
constexpr uint16_t kBlockEnvironment = 0;
constexpr uint16_t kBlockTail = 2;
constexpr uint16_t kBlockFcb1 = 6;
constexpr uint16_t kBlockFcb2 = 10;

constexpr uint16_t kMaxTailChars = 126;  // count byte, 126 characters, carriage return
constexpr size_t kMaxEnvironmentBytes = 0x7FFF;
constexpr uint16_t kMinimumResidentParagraphs = 6;

// The strings of an environment block, up to and including the empty
// string that ends them.
std::optional<std::string> environmentStrings(Machine& m, uint16_t segment) {
  std::string out;
  for (size_t i = 0; i < kMaxEnvironmentBytes; ++i) {
    uint8_t c = m.read8(segment, uint16_t(i));
    out += char(c);
    bool atStart = out.size() == 1 || out[out.size() - 2] == 0;
    if (c == 0 && atStart) return out;
  }
  return std::nullopt;
}

std::string fullDosPath(const Location& at) {
  std::string dir = Drive::dosPathOf(at.dirPath);
  return "C:\\" + dir + (dir.empty() ? "" : "\\") + upperAscii(at.hostName);
}

}  // namespace

void Kernel::terminate(const ProgramEnd& end) {
  if (runningPrograms == 0) throw PcFatal("a program end was called while no program runs");
  throw end;
}

void Kernel::endProgram(Regs& r) { terminate({r.al(), 0, 0}); }

void Kernel::keepResident(Regs& r) { terminate({r.al(), 3, r.dx}); }

void Kernel::getReturnCode(Regs& r) {
  r.ax = returnCode;
  returnCode = 0;  // DOS answers only once
  succeed(r);
}

void Kernel::getPsp(Regs& r) { r.bx = currentPsp; }

void Kernel::setVector(Regs& r) { m.setVector(r.al(), FarPtr{r.dx, r.ds}); }

void Kernel::getVector(Regs& r) {
  FarPtr v = m.vector(r.al());
  r.es = v.segment;
  r.bx = v.offset;
}

void Kernel::allocateMemory(Regs& r) {
  MemoryArena::Allocation a = arena.allocate(r.bx, currentPsp);
  if (a.error != kOk) {
    r.bx = a.largest;
    return fail(r, a.error);
  }
  r.ax = a.segment;
  succeed(r);
}

void Kernel::freeMemory(Regs& r) {
  if (DosError e = arena.release(r.es); e != kOk) return fail(r, e);
  succeed(r);
}

void Kernel::resizeMemory(Regs& r) {
  MemoryArena::Allocation a = arena.resize(r.es, r.bx);
  if (a.error != kOk) {
    r.bx = a.largest;
    return fail(r, a.error);
  }
  succeed(r);
}

void Kernel::exec(Regs& r) {
  uint8_t mode = r.al();
  if (mode != 0 && mode != 3) return fail(r, kInvalidFunction);
  std::optional<std::string> name = readAsciiz(r.ds, r.dx);
  if (!name) return fail(r, kPathNotFound);
  Resolution found = drive.resolve(*name, cwd);
  if (found.error != kOk) return fail(r, found.error);
  if (!found.where.exists || found.where.isRoot()) return fail(r, kFileNotFound);
  if (!S_ISREG(found.where.info.st_mode)) return fail(r, kAccessDenied);
  auto program = programs.find(upperAscii(found.where.hostName));
  if (program == programs.end()) return fail(r, kBadFormat);
  if (mode == 3) return loadOverlay(r, found.where);

  uint16_t block = r.bx;
  uint16_t parentEnvironment = m.read16(r.es, uint16_t(block + kBlockEnvironment));
  if (parentEnvironment == 0) parentEnvironment = m.read16(currentPsp, psp::kEnvironment);
  std::optional<std::string> strings = environmentStrings(m, parentEnvironment);
  if (!strings) return fail(r, kBadEnvironment);
  std::string path = fullDosPath(found.where);
  std::string environment = *strings + std::string("\x01\x00", 2) + path + std::string(1, '\0');

  uint16_t envParagraphs = uint16_t((environment.size() + 15) / 16);
  uint32_t blockParagraphs = uint32_t(psp::kParagraphs) + program->second.imageParagraphs;
  if (blockParagraphs > 0xFFFF) return fail(r, kNotEnoughMemory);
  MemoryArena::Allocation env = arena.allocate(envParagraphs, kOwnerDos);
  if (env.error != kOk) return fail(r, kNotEnoughMemory);
  MemoryArena::Allocation image = arena.allocate(uint16_t(blockParagraphs), kOwnerDos);
  if (image.error != kOk) {
    arena.release(env.segment);
    return fail(r, kNotEnoughMemory);
  }
  uint16_t child = image.segment;
  arena.setOwner(env.segment, child);
  arena.setOwner(child, child);
  std::string fileName = upperAscii(found.where.hostName);
  arena.setName(child, fileName.substr(0, fileName.find('.')));
  for (size_t i = 0; i < environment.size(); ++i) m.write8(env.segment, uint16_t(i), uint8_t(environment[i]));

  buildPrefix(child, uint16_t(blockParagraphs), env.segment, r.es, block);
  runProgram(program->second, child);
  r.ax = 0;
  succeed(r);
}

void Kernel::loadOverlay(Regs& r, const Location& at) {
  uint16_t loadSegment = m.read16(r.es, r.bx);
  UniqueFd file(::openat(at.dir.get(), at.hostName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return fail(r, kAccessDenied);
  uint8_t buffer[512];
  uint32_t at16 = 0;
  while (true) {
    ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i, ++at16) m.write8(linear(loadSegment, 0) + at16, buffer[i]);
  }
  succeed(r);
}

void Kernel::buildPrefix(uint16_t child, uint16_t paragraphs, uint16_t environment, uint16_t blockSeg,
                         uint16_t block) {
  for (uint16_t i = 0; i < 0x100; ++i) m.write8(child, i, 0);
  m.write16(child, 0, 0x20CD);  // INT 20h
  m.write16(child, psp::kTopOfMemory, uint16_t(child + paragraphs));
  for (uint8_t n = 0x22; n <= 0x24; ++n) {
    m.writeFar(child, uint16_t(psp::kTerminateVector + (n - 0x22) * 4), m.vector(n));
  }
  m.write16(child, psp::kParent, currentPsp);
  static constexpr uint8_t kStandardHandles[20] = {1, 1, 1, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (uint16_t i = 0; i < 20; ++i) m.write8(child, uint16_t(psp::kHandleTable + i), kStandardHandles[i]);
  m.write16(child, psp::kEnvironment, environment);
  m.write16(child, psp::kHandleCount, 20);
  m.writeFar(child, psp::kHandlePointer, FarPtr{psp::kHandleTable, child});
  m.write8(child, psp::kDosCall, 0xCD);
  m.write8(child, psp::kDosCall + 1, 0x21);
  m.write8(child, psp::kDosCall + 2, 0xCB);
  for (auto [field, pointer] : {std::pair{kBlockFcb1, psp::kFcb1}, std::pair{kBlockFcb2, psp::kFcb2}}) {
    FarPtr fcb = m.readFar(blockSeg, uint16_t(block + field));
    for (uint16_t i = 0; i < 16; ++i) m.write8(child, uint16_t(pointer + i), m.read8(fcb.segment, uint16_t(fcb.offset + i)));
  }
  // The tail: its count byte, that many characters and a carriage return.
  // A count beyond what the prefix holds is cut to fit rather than let the
  // tail run into the program behind the prefix.
  FarPtr tail = m.readFar(blockSeg, uint16_t(block + kBlockTail));
  uint8_t count = std::min<uint8_t>(m.read8(tail.segment, tail.offset), kMaxTailChars);
  m.write8(child, psp::kTail, count);
  for (uint16_t i = 0; i < count; ++i) {
    m.write8(child, uint16_t(psp::kTail + 1 + i), m.read8(tail.segment, uint16_t(tail.offset + 1 + i)));
  }
  m.write8(child, uint16_t(psp::kTail + 1 + count), 0x0D);
}

void Kernel::runProgram(const ProgramInfo& program, uint16_t child) {
  auto main = program.main;  // the table may change while it runs
  uint16_t parent = currentPsp;
  FarPtr parentDta = dta;
  currentPsp = child;
  dta = FarPtr{psp::kTail, child};
  ++runningPrograms;
  Regs regs;
  regs.ds = regs.es = regs.ss = child;
  uint32_t blockBytes = (uint32_t(m.read16(child, psp::kTopOfMemory)) - child) * 16;
  regs.sp = uint16_t(std::min<uint32_t>(blockBytes, 0x10000) - 2);
  regs.flags = kFlagInterrupt;
  ProgramEnd end;
  auto finish = [&] {
    --runningPrograms;
    for (uint8_t n = 0x22; n <= 0x24; ++n) {
      m.setVector(n, m.readFar(child, uint16_t(psp::kTerminateVector + (n - 0x22) * 4)));
    }
    if (end.kind == 3) {
      uint16_t keep = std::max(end.keepParagraphs, kMinimumResidentParagraphs);
      arena.resize(child, keep);  // a request to grow beyond the free memory keeps the block
    } else {
      closeFilesOf(child);
      arena.releaseAllOwnedBy(child);
    }
    currentPsp = parent;
    dta = parentDta;
    returnCode = uint16_t(end.code | (end.kind << 8));
  };
  try {
    m.sti();
    Machine::RunningAs running(m, FarPtr{0x100, child});  // the trace shows its calls as from its entry
    if (main) main(m, regs);
  } catch (const ProgramEnd& e) {
    end = e;
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace pc::dos
