// Random cell files through load-cells on each text mode: whatever the
// bytes and their count, the file is refused with a line's error or lands
// in the text page, and the screen report reads them back.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/script.h"
#include "host/session.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path made = [] {
    fs::path p = fs::temp_directory_path() / ("fuzz_cell_file_" + std::to_string(::getpid()));
    fs::create_directories(p / "out");
    return p;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 8000) return 0;
  static const char* const kModes[] = {"adapter cga\nmode 0\n", "adapter cga\nmode 3\n", "adapter mda\nmode 7\n",
                                       "adapter ega-64\nmode 3\npage 1\n"};
  const fs::path& dir = folder();
  std::ofstream(dir / "cells.bin", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  std::string script = std::string(kModes[data[0] % 4]) + "load-cells cells.bin\nscreen\n";
  host::ParseResult parsed = host::parseScriptChecked(script);
  if (parsed.error) __builtin_trap();

  fs::remove_all(dir / "out" / "drive-c");
  host::SessionOptions options;
  options.scriptDir = dir;
  options.outDir = dir / "out";
  options.limits.pc = 2 * pc::kUnitsPerSecond;
  options.limits.host = std::chrono::seconds(2);
  std::ostringstream transcript, errors;
  host::Session session(options, transcript);
  int rc = session.run(parsed.commands, errors);
  bool fits = (size - 1) % 2 == 0 && size - 1 <= 80 * 43 * 2;
  if ((rc == 0) != fits) __builtin_trap();  // a good file refused, or a bad one taken
  return 0;
}
