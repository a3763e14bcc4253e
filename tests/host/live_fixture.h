// What the tests of the live session core share: a wall clock the test
// moves by hand, a fresh folder of its own and a file's bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/live/live_clock.h"

namespace host::live::fixture {

struct FakeClock : LiveClock {
  explicit FakeClock(uint64_t startMs = 1000) : ms(startMs) {}
  uint64_t ms;
  uint64_t nowMs() override { return ms; }
};

// TMP/dumpo-GROUP-PID/NAME, emptied and made anew.
inline std::filesystem::path freshFolder(const std::string& group, const std::string& name) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dumpo-" + group + "-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace host::live::fixture
