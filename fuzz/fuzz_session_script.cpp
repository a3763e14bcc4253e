// Random session scripts through the script reader and every command's
// argument reading, run against a fresh simulated PC with tight bounds in
// PC and host time. Nothing may crash or hang, every failure must be a
// script error of one line, and nothing outside the session's folders may
// be written.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/script.h"
#include "host/session.h"

namespace {

namespace fs = std::filesystem;

// A script of a few dozen short lines reaches every command; longer ones
// only cost time.
constexpr size_t kMaxScriptBytes = 2048;
constexpr size_t kMaxCommands = 40;

struct Folders {
  fs::path root, scripts, out;
};

// The script's folder holds small files for load-cells and load-image;
// the output folder gets a fresh default drive for every run.
const Folders& folders() {
  static const Folders f = [] {
    Folders made;
    made.root = fs::temp_directory_path() / ("fuzz_session_script_" + std::to_string(::getpid()));
    made.scripts = made.root / "scripts";
    made.out = made.root / "out";
    fs::create_directories(made.scripts);
    std::ofstream(made.scripts / "cells.bin", std::ios::binary) << std::string(160, '\x1F');
    std::ofstream(made.scripts / "odd.bin", std::ios::binary) << "abc";
    return made;
  }();
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxScriptBytes) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  host::ParseResult parsed = host::parseScriptChecked(text);
  if (parsed.error || parsed.commands.size() > kMaxCommands) return 0;

  const Folders& f = folders();
  fs::remove_all(f.out);
  fs::create_directories(f.out);
  host::SessionOptions options;
  options.scriptDir = f.scripts;
  options.outDir = f.out;
  options.limits.pc = 2 * pc::kUnitsPerSecond;
  options.limits.host = std::chrono::seconds(2);
  std::ostringstream transcript, errors;
  {
    host::Session session(options, transcript);
    int rc = session.run(parsed.commands, errors);
    if (rc != 0 && errors.str().rfind("line ", 0) != 0 && errors.str().rfind("at the end", 0) != 0) {
      __builtin_trap();  // a failure that does not say where
    }
  }
  return 0;
}
