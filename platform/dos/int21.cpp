// Interrupt 21h: the function table, and DOS's start at boot.
#include <array>

#include "platform/dos/command_interpreter.h"
#include "platform/dos/dos_trace.h"
#include "platform/dos/kernel.h"

namespace pc::dos {

using namespace std::string_view_literals;

namespace {

using Service = void (Kernel::*)(Regs&);

struct ServiceEntry {
  uint8_t function;
  Service service;
};

constexpr std::array kServices = {
    ServiceEntry{0x01, &Kernel::readCharEcho},     ServiceEntry{0x02, &Kernel::writeChar},
    ServiceEntry{0x06, &Kernel::directConsole},    ServiceEntry{0x07, &Kernel::readCharRaw},
    ServiceEntry{0x08, &Kernel::readCharRaw},      ServiceEntry{0x09, &Kernel::writeString},
    ServiceEntry{0x0A, &Kernel::bufferedInput},    ServiceEntry{0x0B, &Kernel::inputStatus},
    ServiceEntry{0x0E, &Kernel::selectDrive},      ServiceEntry{0x19, &Kernel::currentDrive},
    ServiceEntry{0x1A, &Kernel::setDta},           ServiceEntry{0x25, &Kernel::setVector},
    ServiceEntry{0x2F, &Kernel::getDta},           ServiceEntry{0x30, &Kernel::dosVersion},
    ServiceEntry{0x31, &Kernel::keepResident},     ServiceEntry{0x35, &Kernel::getVector},
    ServiceEntry{0x36, &Kernel::diskFree},
    ServiceEntry{0x3B, &Kernel::changeDirectory},  ServiceEntry{0x3C, &Kernel::createFile},
    ServiceEntry{0x3D, &Kernel::openFile},         ServiceEntry{0x3E, &Kernel::closeFile},
    ServiceEntry{0x3F, &Kernel::readFile},         ServiceEntry{0x40, &Kernel::writeFile},
    ServiceEntry{0x41, &Kernel::deleteFile},       ServiceEntry{0x42, &Kernel::seekFile},
    ServiceEntry{0x43, &Kernel::fileAttributes},   ServiceEntry{0x47, &Kernel::currentDirectory},
    ServiceEntry{0x48, &Kernel::allocateMemory},   ServiceEntry{0x49, &Kernel::freeMemory},
    ServiceEntry{0x4A, &Kernel::resizeMemory},     ServiceEntry{0x4B, &Kernel::exec},
    ServiceEntry{0x4C, &Kernel::endProgram},       ServiceEntry{0x4D, &Kernel::getReturnCode},
    ServiceEntry{0x4E, &Kernel::findFirst},        ServiceEntry{0x4F, &Kernel::findNext},
    ServiceEntry{0x51, &Kernel::getPsp},           ServiceEntry{0x56, &Kernel::renameFile},
    ServiceEntry{0x62, &Kernel::getPsp},
};

void serve(Kernel& k, Regs& r) {
  for (const ServiceEntry& entry : kServices) {
    if (entry.function == r.ah()) {
      (k.*entry.service)(r);
      return;
    }
  }
  Kernel::fail(r, kInvalidFunction);
}

// The root command interpreter's environment.
constexpr std::string_view kRootEnvironment = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0PROMPT=$P$G\0\0"sv;

// Root process: its prefix block, with room for the environment the
// children copy.
constexpr uint16_t kRootImageParagraphs = 0x10;
constexpr uint16_t kRootEnvironmentParagraphs = 0x0A;

}  // namespace

Kernel::Kernel(Machine& machine, std::filesystem::path driveRoot)
    : m(machine), drive(std::move(driveRoot)), arena(machine) {
  registerCommandInterpreter();
}

void Kernel::registerCommandInterpreter() {
  ProgramInfo shell = commandInterpreterProgram();
  programs[shell.fileName] = std::move(shell);
}

void Kernel::fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.setCarry(true);
}

void Kernel::int21(Regs& r) {
  m.sti();  // DOS runs its services with interrupts enabled
  if (!m.tracing(TraceCategory::Dos)) return serve(*this, r);
  uint8_t function = r.ah();
  m.traceLine(TraceCategory::Dos, describeDosCall(m, r));
  serve(*this, r);  // a program end does not come back: no result line
  m.traceLine(TraceCategory::Dos, describeDosResult(function, r));
}

void Kernel::boot() {
  files.clear();
  output.clear();
  cwd.clear();
  hooks.clear();
  searchFolders.clear();
  stdinLine.clear();
  pendingScanCode.reset();
  returnCode = 0;
  runningPrograms = 0;
  arena.format(kFirstHeaderSegment, kMemoryEndSegment);
  installVectors();
  createRootProcess();
}

void Kernel::installVectors() {
  auto install = [&](uint8_t n, Routine routine) {
    FarPtr at{uint16_t((n - 0x20) * 0x10), kDosSegment};
    m.registerRoutine(at, std::move(routine));
    m.setVector(n, at);
  };
  auto nothing = [](Regs&) {};
  install(0x20, [this](Regs&) { terminate({0, 0, 0}); });
  install(0x21, [this](Regs& r) { int21(r); });
  install(0x22, nothing);  // terminate address: exec returns natively
  install(0x23, nothing);  // Ctrl-Break: go on
  install(0x24, [](Regs& r) { r.setAl(3); });  // critical error: fail the call
  install(0x25, [](Regs& r) { fail(r, 0x0201); });  // no absolute disk access
  install(0x26, [](Regs& r) { fail(r, 0x0201); });
  install(0x27, [this](Regs& r) { terminate({0, 3, uint16_t((uint32_t(r.dx) + 15) / 16)}); });
  install(0x28, nothing);
  install(0x29, [this](Regs& r) { writeConsole(1, std::string(1, char(r.al()))); });
  for (uint8_t n = 0x2A; n <= 0x2F; ++n) install(n, nothing);
}

void Kernel::createRootProcess() {
  auto env = arena.allocate(kRootEnvironmentParagraphs, kOwnerDos);
  auto block = arena.allocate(uint16_t(psp::kParagraphs + kRootImageParagraphs), kOwnerDos);
  rootPsp = block.segment;
  arena.setOwner(env.segment, rootPsp);
  arena.setOwner(rootPsp, rootPsp);
  arena.setName(rootPsp, "COMMAND");
  for (uint16_t i = 0; i < kRootEnvironmentParagraphs * 16; ++i) {
    m.write8(env.segment, i, i < kRootEnvironment.size() ? uint8_t(kRootEnvironment[i]) : 0);
  }
  for (uint16_t i = 0; i < 0x100; ++i) m.write8(rootPsp, i, 0);
  m.write16(rootPsp, 0, 0x20CD);
  m.write16(rootPsp, psp::kTopOfMemory, kMemoryEndSegment);
  m.write16(rootPsp, psp::kParent, rootPsp);
  m.write16(rootPsp, psp::kEnvironment, env.segment);
  m.write8(rootPsp, psp::kTail, 0);
  m.write8(rootPsp, psp::kTail + 1, 0x0D);
  currentPsp = rootPsp;
  dta = FarPtr{psp::kTail, rootPsp};
}

void Kernel::currentDrive(Regs& r) { r.setAl(2); }  // C:

void Kernel::selectDrive(Regs& r) { r.setAl(3); }  // drives A: to C:, only C: is there

void Kernel::dosVersion(Regs& r) {
  r.ax = 0x1E03;  // 3.30
  r.bx = 0;
  r.cx = 0;
}

void Kernel::setDta(Regs& r) { dta = FarPtr{r.dx, r.ds}; }

void Kernel::getDta(Regs& r) {
  r.es = dta.segment;
  r.bx = dta.offset;
}

std::optional<std::string> Kernel::readAsciiz(uint16_t seg, uint16_t off, size_t max) {
  std::string out;
  for (size_t i = 0; i < max; ++i) {
    uint8_t c = m.read8(seg, uint16_t(off + i));
    if (c == 0) return out;
    out += char(c);
  }
  return std::nullopt;
}

}  // namespace pc::dos
