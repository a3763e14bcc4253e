// The inside of the simulated DOS: interrupt 21h and its neighbours, the
// process, memory, console and file services. One Kernel per PC.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive.h"
#include "platform/dos/memory_arena.h"
#include "platform/machine.h"

namespace pc::dos {

// Where DOS keeps its own routines and scratch data, and where the memory
// chain begins and ends.
constexpr uint16_t kDosSegment = 0x0070;
constexpr uint16_t kFirstHeaderSegment = 0x00C0;
constexpr uint16_t kMemoryEndSegment = 0xA000;

// Offsets in the program segment prefix.
namespace psp {
constexpr uint16_t kTopOfMemory = 0x02;
constexpr uint16_t kTerminateVector = 0x0A;  // 22h, then 23h at 0Eh, 24h at 12h
constexpr uint16_t kParent = 0x16;
constexpr uint16_t kHandleTable = 0x18;
constexpr uint16_t kEnvironment = 0x2C;
constexpr uint16_t kHandleCount = 0x32;
constexpr uint16_t kHandlePointer = 0x34;
constexpr uint16_t kDosCall = 0x50;
constexpr uint16_t kFcb1 = 0x5C;
constexpr uint16_t kFcb2 = 0x6C;
constexpr uint16_t kTail = 0x80;
constexpr uint16_t kParagraphs = 0x10;
}  // namespace psp

// How a program ended; thrown from the ending call up to the exec that
// started it.
struct ProgramEnd {
  uint8_t code = 0;
  uint8_t kind = 0;  // 0 normal, 3 kept resident
  uint16_t keepParagraphs = 0;
};

struct OpenFile {
  UniqueFd fd;
  uint16_t owner = 0;
  OpenMode mode = OpenMode::Read;
  bool written = false;  // its bytes go to the disk at the close
};

struct HookProgram {
  uint8_t interrupt;
  uint16_t segment;
};

class Kernel {
 public:
  Kernel(Machine& m, std::filesystem::path driveRoot);

  void boot();
  void int21(Regs& r);

  Machine& m;
  Drive drive;
  MemoryArena arena;
  std::map<std::string, ProgramInfo> programs;
  HostDir cwd;
  std::map<uint16_t, OpenFile> files;
  std::vector<OutputRecord> output;
  uint16_t currentPsp = 0;
  uint16_t rootPsp = 0;
  uint16_t returnCode = 0;  // for function 4Dh: AL code, AH kind
  int runningPrograms = 0;
  std::optional<uint8_t> pendingScanCode;  // second half of an extended key
  std::string stdinLine;                   // rest of a line read from handle 0
  FarPtr dta{0x80, 0};
  std::vector<HookProgram> hooks;
  std::vector<HostDir> searchFolders;  // the folders of searches, by slot

  // ---- services, one per function (tables in int21.cpp) ----
  // process and memory (process_services.cpp)
  void exec(Regs& r);
  void endProgram(Regs& r);
  void keepResident(Regs& r);
  void getReturnCode(Regs& r);
  void getPsp(Regs& r);
  void allocateMemory(Regs& r);
  void freeMemory(Regs& r);
  void resizeMemory(Regs& r);
  void setVector(Regs& r);
  void getVector(Regs& r);
  // console (console_services.cpp)
  void readCharEcho(Regs& r);
  void writeChar(Regs& r);
  void directConsole(Regs& r);
  void readCharRaw(Regs& r);
  void writeString(Regs& r);
  void bufferedInput(Regs& r);
  void inputStatus(Regs& r);
  // files (file_services.cpp)
  void createFile(Regs& r);
  void openFile(Regs& r);
  void closeFile(Regs& r);
  void readFile(Regs& r);
  void writeFile(Regs& r);
  void deleteFile(Regs& r);
  void seekFile(Regs& r);
  void fileAttributes(Regs& r);
  void renameFile(Regs& r);
  void currentDirectory(Regs& r);
  void changeDirectory(Regs& r);
  // folder searches and free space (directory_search.cpp)
  void findFirst(Regs& r);
  void findNext(Regs& r);
  void diskFree(Regs& r);
  uint16_t searchFolderSlot(const HostDir& folder);
  // small system queries (int21.cpp)
  void currentDrive(Regs& r);
  void selectDrive(Regs& r);
  void dosVersion(Regs& r);
  void setDta(Regs& r);
  void getDta(Regs& r);

  // ---- helpers shared by the services ----
  void writeConsole(int handle, std::string_view bytes);
  void echo(std::string_view bytes) { writeConsole(1, bytes); }
  uint8_t readConsoleChar();  // waits; extended keys as 0 then the scan code
  bool consoleKeyWaiting();
  // A typed line; F1 (or Right) copies the template's next character, F3
  // the rest of it.
  std::string readConsoleLine(size_t maxChars, std::string_view lineTemplate = {});
  std::optional<std::string> readAsciiz(uint16_t seg, uint16_t off, size_t max = 128);
  void closeFilesOf(uint16_t owner);
  void terminate(const ProgramEnd& end);  // throws ProgramEnd
  static void fail(Regs& r, uint16_t error);
  static void succeed(Regs& r) { r.setCarry(false); }

 private:
  void loadOverlay(Regs& r, const Location& at);
  void buildPrefix(uint16_t child, uint16_t paragraphs, uint16_t environment, uint16_t blockSeg, uint16_t block);
  void runProgram(const ProgramInfo& program, uint16_t child);
  void installVectors();
  void createRootProcess();
  void registerCommandInterpreter();
};

}  // namespace pc::dos
