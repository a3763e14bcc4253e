#include "setup/inst_mem.h"

#include <stdexcept>
#include <string>

#include "setup/dum_const.h"
#include "setup/memory_layout.h"

namespace setup {

namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kBlank = ' ';
constexpr uint16_t kFcbNameLength = 11;
constexpr uint16_t kFcbSize = 16;

// Both file control blocks of the start point at one unopened block:
// default drive and a blank name, as DOS makes for a tail without names.
void writeBlankFcb(pc::guest::DosClient& dos) {
  pc::Machine& m = dos.machine();
  uint16_t seg = dos.dataSegment();
  for (uint16_t i = 0; i < kFcbSize; ++i) {
    m.write8(seg, uint16_t(layout::kBlankFcb + i), (i >= 1 && i <= kFcbNameLength) ? kBlank : 0);
  }
}

void writeParameterBlock(pc::guest::DosClient& dos) {
  pc::Machine& m = dos.machine();
  uint16_t seg = dos.dataSegment();
  m.write16(seg, layout::kParameterBlock, 0);  // the child gets a copy of our environment
  m.writeFar(seg, layout::kParameterBlock + 2, pc::FarPtr{layout::kCommandTail, seg});
  m.writeFar(seg, layout::kParameterBlock + 6, pc::FarPtr{layout::kBlankFcb, seg});
  m.writeFar(seg, layout::kParameterBlock + 10, pc::FarPtr{layout::kBlankFcb, seg});
}

}  // namespace

uint16_t InstMem::runCommand(std::string_view command) {
  std::string text = std::string(kCommandSwitch) + std::string(command);
  // Count byte and carriage return around the text.
  if (text.size() + 2 > layout::kCommandTailSize) throw std::length_error("command too long for a tail");
  dos_.putBytes(layout::kCommandTail, char(text.size()) + text + char(kCarriageReturn));
  writeBlankFcb(dos_);
  writeParameterBlock(dos_);
  dos_.putString(layout::kFileName, kCommandCom, kNameCapacity);
  pc::guest::DosAnswer a = dos_.execute(layout::kFileName, layout::kParameterBlock);
  if (a.ok) return 0;
  return a.value == 0 ? uint16_t(0xFFFF) : a.value;
}

std::string_view execErrorMessage(uint16_t code) {
  switch (code) {
    case 1:
      return kExecBadFunction;
    case 2:
      return kExecFileNotFound;
    case 3:
      return kExecPathNotFound;
    case 8:
      return kExecNoMemory;
    default:
      return kExecOtherError;
  }
}

uint8_t execErrorExitCode(uint16_t code) {
  uint8_t low = uint8_t(code);
  return low == 0 ? uint8_t(0xFF) : low;
}

void showExecError(Textaus& screen, pc::guest::DosClient& dos, uint16_t code) {
  if (code == 0) return;
  screen.writeStr(execErrorMessage(code), screen.screen().textAttr);
  dos.terminate(execErrorExitCode(code));
  throw ProgramEnded{};
}

}  // namespace setup
