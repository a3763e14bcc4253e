// The DOS facade the host and the PC use: boot, programs, the command
// line of a session, the output record, the memory report and the foreign
// hook program.
#include "platform/dos/dos.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dos/kernel.h"
#include "platform/hex.h"

namespace pc {

using dos::Kernel;

struct Dos::Impl {
  Impl(Machine& m, std::filesystem::path root) : kernel(m, std::move(root)) {}
  Kernel kernel;
};

namespace {

// Where runCommandLine puts the name, parameter block and tail for exec.
constexpr uint16_t kExecName = 0x0200;
constexpr uint16_t kExecBlock = 0x0280;
constexpr uint16_t kExecFcb = 0x0290;
constexpr uint16_t kExecTail = 0x0300;
constexpr size_t kMaxCommandLine = 126 - 3;  // the tail holds "/C " and the line

// The hook program's block: call count, saved vector, its routine.
constexpr uint16_t kHookParagraphs = 2;
constexpr uint16_t kHookCount = 0x0000;
constexpr uint16_t kHookSaved = 0x0004;
constexpr uint16_t kHookEntry = 0x0010;

}  // namespace

Dos::Dos(Machine& machine, std::filesystem::path driveRoot)
    : impl_(std::make_unique<Impl>(machine, std::move(driveRoot))) {}

Dos::~Dos() = default;

void Dos::registerProgram(ProgramInfo program) {
  std::string name = dos::upperAscii(program.fileName);
  impl_->kernel.programs[name] = std::move(program);
}

void Dos::installProgramFiles() {
  for (const auto& [name, program] : impl_->kernel.programs) {
    impl_->kernel.drive.installFile(name, program.fileContent);
  }
}

void Dos::limitFreeSpace(uint64_t bytes) { impl_->kernel.drive.limitFreeSpace(bytes); }

void Dos::boot() { impl_->kernel.boot(); }

int Dos::runCommandLine(const std::string& line) {
  Kernel& k = impl_->kernel;
  if (line.size() > kMaxCommandLine) {
    throw std::runtime_error("the command line is longer than " + std::to_string(kMaxCommandLine) + " characters");
  }
  if (line.find('\r') != std::string::npos) throw std::runtime_error("the command line holds a carriage return");
  if (k.rootPsp == 0 || k.currentPsp != k.rootPsp) throw std::runtime_error("DOS is not at its prompt");
  Machine& m = k.m;
  constexpr uint16_t seg = dos::kDosSegment;
  const std::string name = "C:\\COMMAND.COM";
  for (size_t i = 0; i <= name.size(); ++i) m.write8(seg, uint16_t(kExecName + i), i < name.size() ? uint8_t(name[i]) : 0);
  const std::string tail = "/C " + line;
  m.write8(seg, kExecTail, uint8_t(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i) m.write8(seg, uint16_t(kExecTail + 1 + i), uint8_t(tail[i]));
  m.write8(seg, uint16_t(kExecTail + 1 + tail.size()), 0x0D);
  for (uint16_t i = 0; i < 16; ++i) m.write8(seg, uint16_t(kExecFcb + i), 0);
  m.write16(seg, kExecBlock, 0);
  m.writeFar(seg, kExecBlock + 2, FarPtr{kExecTail, seg});
  m.writeFar(seg, kExecBlock + 6, FarPtr{kExecFcb, seg});
  m.writeFar(seg, kExecBlock + 10, FarPtr{kExecFcb, seg});
  Regs r;
  r.ax = 0x4B00;
  r.ds = r.es = seg;
  r.dx = kExecName;
  r.bx = kExecBlock;
  m.intr(0x21, r);
  if (r.carry()) throw std::runtime_error("COMMAND.COM cannot be started: DOS error " + std::to_string(r.ax));
  Regs code;
  code.ax = 0x4D00;
  m.intr(0x21, code);
  return code.al();
}

std::vector<OutputRecord> Dos::takeOutput() {
  std::vector<OutputRecord> out;
  out.swap(impl_->kernel.output);
  return out;
}

std::vector<MemoryBlockInfo> Dos::memoryChain() {
  Kernel& k = impl_->kernel;
  std::vector<MemoryBlockInfo> out;
  for (const dos::ArenaBlock& b : k.arena.blocks()) {
    std::string owner;
    if (b.owner == dos::kOwnerDos) {
      owner = "DOS";
    } else if (b.owner != dos::kOwnerFree) {
      owner = k.arena.nameOf(b.owner);
    }
    out.push_back({b.segment, b.paragraphs, b.owner, owner});
  }
  return out;
}

void Dos::hookInterrupt(uint8_t n) {
  Kernel& k = impl_->kernel;
  Machine& m = k.m;
  dos::MemoryArena::Allocation block = k.arena.allocate(kHookParagraphs, dos::kOwnerDos);
  if (block.error != dos::kOk) throw std::runtime_error("no memory for a hook of interrupt " + hex2(n) + "h");
  uint16_t seg = block.segment;
  k.arena.setOwner(seg, seg);
  k.arena.setName(seg, "HOOK");
  m.write16(seg, kHookCount, 0);
  m.write16(seg, kHookCount + 2, 0);
  m.writeFar(seg, kHookSaved, m.vector(n));
  // Its state lives in its block; the routine counts and chains on.
  m.registerRoutine(FarPtr{kHookEntry, seg}, [&m, seg](Regs& r) {
    uint32_t count = m.read16(seg, kHookCount) | (uint32_t(m.read16(seg, kHookCount + 2)) << 16);
    ++count;
    m.write16(seg, kHookCount, uint16_t(count));
    m.write16(seg, kHookCount + 2, uint16_t(count >> 16));
    m.callInterruptRoutine(m.readFar(seg, kHookSaved), r);
  });
  m.setVector(n, FarPtr{kHookEntry, seg});
  k.hooks.push_back({n, seg});
}

unsigned Dos::unhookInterrupt(uint8_t n) {
  Kernel& k = impl_->kernel;
  Machine& m = k.m;
  auto it = std::find_if(k.hooks.rbegin(), k.hooks.rend(), [n](const dos::HookProgram& h) { return h.interrupt == n; });
  if (it == k.hooks.rend()) throw std::runtime_error("no hook of interrupt " + hex2(n) + "h is loaded");
  uint16_t seg = it->segment;
  unsigned count = m.read16(seg, kHookCount) | (unsigned(m.read16(seg, kHookCount + 2)) << 16);
  // Someone hooked after it: leave the vector alone, the chain through
  // its block breaks loudly rather than silently.
  if (m.vector(n) == FarPtr{kHookEntry, seg}) m.setVector(n, m.readFar(seg, kHookSaved));
  k.arena.release(seg);
  k.hooks.erase(std::next(it).base());
  return count;
}

}  // namespace pc
