// Placeholder bodies until DOS lands; replaced by the real files.
#include "platform/dos/dos.h"

namespace pc {
struct Dos::Impl {};
Dos::Dos(Machine&, std::filesystem::path) : impl_(std::make_unique<Impl>()) {}
Dos::~Dos() = default;
void Dos::registerProgram(ProgramInfo) {}
void Dos::installProgramFiles() {}
void Dos::boot() {}
int Dos::runCommandLine(const std::string&) { return 0; }
std::vector<OutputRecord> Dos::takeOutput() { return {}; }
std::vector<MemoryBlockInfo> Dos::memoryChain() { return {}; }
void Dos::hookInterrupt(uint8_t) {}
unsigned Dos::unhookInterrupt(uint8_t) { return 0; }
}  // namespace pc
