// A program's side of interrupt 21h: the calls the command interpreter
// makes, with their names and buffers in the program's own memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace pc::dos {

class DosClient {
 public:
  // `scratch` is the program's own area of kScratchBytes bytes.
  static constexpr uint16_t kScratchBytes = 0x300;
  DosClient(Machine& m, FarPtr scratch) : m_(m), scratch_(scratch) {}

  struct Answer {
    uint16_t error = 0;  // DOS error code, 0 when the call worked
    uint16_t value = 0;  // AX (or CX for attributes)
    bool ok() const { return error == 0; }
  };

  void write(uint16_t handle, std::string_view bytes);
  Answer open(std::string_view name, uint8_t mode);
  void close(uint16_t handle);
  std::optional<std::string> read(uint16_t handle, uint16_t count);
  Answer seek(uint16_t handle, uint32_t offset);
  Answer attributes(std::string_view name);
  Answer changeDirectory(std::string_view name);
  std::string currentDirectory();
  // Load and execute with a copy of the environment; the tail is the text
  // behind the program name (at most 126 characters).
  Answer exec(std::string_view name, std::string_view tail);
  uint16_t returnCode();
  uint8_t readKey();
  std::string readLine(uint8_t maxChars);
  [[noreturn]] void exit(uint8_t code);

 private:
  // Scratch layout.
  static constexpr uint16_t kName = 0x000;     // 128 bytes
  static constexpr uint16_t kBuffer = 0x080;   // 256 bytes
  static constexpr uint16_t kBlock = 0x180;    // exec parameter block
  static constexpr uint16_t kFcb = 0x190;      // an empty control block
  static constexpr uint16_t kTail = 0x1A0;     // 128 bytes
  static constexpr uint16_t kLine = 0x220;     // line input, 130 bytes

  Regs call(Regs r);
  bool putName(std::string_view name);
  uint16_t at(uint16_t offset) const { return uint16_t(scratch_.offset + offset); }

  Machine& m_;
  FarPtr scratch_;
};

}  // namespace pc::dos
