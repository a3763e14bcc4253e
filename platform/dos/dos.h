// The simulated DOS: interrupt 21h with programs, memory blocks, vectors,
// console and files on drive C: (a host folder), and the command
// interpreter COMMAND.COM with its batch files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/guest/program_info.h"
#include "platform/machine.h"

namespace pc {

struct OutputRecord {
  int handle;          // 1 standard output, 2 standard error
  std::string bytes;   // CP437
};

struct MemoryBlockInfo {
  uint16_t segment;     // of the block's data (the control block is one below)
  uint16_t paragraphs;
  uint16_t owner;       // 0 free, 8 DOS, else the owner's prefix segment
  std::string ownerName;
};

class Dos {
 public:
  Dos(Machine& machine, std::filesystem::path driveRoot);
  ~Dos();

  void registerProgram(ProgramInfo program);
  // Puts the registered programs' files into the drive folder where they
  // are missing; nothing else there is changed.
  void installProgramFiles();
  // From now on drive C: has `bytes` free (deleting or shortening a file
  // makes room again); a write past that writes fewer bytes than asked,
  // as on a full disk.
  void limitFreeSpace(uint64_t bytes);
  // Interrupt vectors 20h-2Fh, the memory chain and the root process.
  void boot();

  // Runs COMMAND.COM /C with `line` from the root process; returns its
  // exit code. Output goes to the log below.
  int runCommandLine(const std::string& line);
  std::vector<OutputRecord> takeOutput();

  std::vector<MemoryBlockInfo> memoryChain();

  // A small foreign resident program that hooks interrupt n after
  // everything loaded so far and chains to the previous handler.
  void hookInterrupt(uint8_t n);
  // Removes it again; returns how many times it was called. Throws
  // std::runtime_error when no such hook is loaded.
  unsigned unhookInterrupt(uint8_t n);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
