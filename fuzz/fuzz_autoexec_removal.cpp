// Random AUTOEXEC.BAT contents through INSTALL's removal of the driver
// lines, on a whole simulated PC with a temporary drive folder. Nothing may
// crash, and every line that is not a driver line must come out again, in
// order, ending in CR LF, with one 1Ah behind the last.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/guest/dos_client.h"
#include "platform/pc.h"
#include "setup/autoexec_removal.h"
#include "setup/file_io.h"
#include "setup/memory_layout.h"

namespace {

namespace fs = std::filesystem;

// What the removal must leave, worked out without INSTALL's code: lines
// end at CR LF, CR or LF; 1Ah or the end ends the file.
std::string expectedCopy(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x1A') break;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    line.push_back(c);
    open = true;
  }
  if (open) lines.push_back(line);
  std::string out;
  for (const std::string& l : lines) {
    std::size_t d = l.find('D');
    bool driver = d != std::string::npos && l.compare(d, 5, "Dumpo") == 0;
    if (!driver) out += l + "\r\n";
  }
  if (!out.empty()) out += '\x1A';
  return out;
}

std::string readHostFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A block of memory from DOS for INSTALL's buffers; the offsets of its
// layout start behind a prefix, so the block stands in for one.
uint16_t allocatePrefix(pc::Machine& m) {
  pc::Regs r;
  r.setAh(0x48);
  r.bx = setup::layout::kPrefixParagraphs + setup::layout::kImageParagraphs;
  m.intr(0x21, r);
  if (r.carry()) {
    std::fprintf(stderr, "no memory for the buffers\n");
    std::abort();
  }
  return r.ax;
}

// One PC for the whole run: the removal leaves no file open, and every
// input starts from a drive folder that holds its AUTOEXEC.BAT alone.
struct Bench {
  fs::path drive;
  pc::Pc machine;
  pc::guest::DosClient dos;

  static pc::PcConfig configFor(const fs::path& drive) {
    pc::PcConfig config;
    config.video.adapters = {pc::AdapterKind::Cga};
    config.driveRoot = drive;
    return config;
  }
  static uint16_t powerOnAndAllocate(pc::Pc& pc) {
    pc.powerOn();
    return allocatePrefix(pc.machine());
  }
  explicit Bench(fs::path folder)
      : drive(std::move(folder)), machine(configFor(drive)), dos(machine.machine(), powerOnAndAllocate(machine)) {}
  ~Bench() {
    std::error_code ignored;
    fs::remove_all(drive, ignored);
  }
};

fs::path makeDrive() {
  fs::path p = fs::temp_directory_path() / ("fuzz-autoexec-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  static Bench bench(makeDrive());
  for (const auto& entry : fs::directory_iterator(bench.drive)) fs::remove_all(entry.path());
  {
    std::ofstream out(bench.drive / "AUTOEXEC.BAT", std::ios::binary);
    out << input;
  }
  const fs::path& drive = bench.drive;
  setup::FileIO files(bench.dos);
  setup::RemovalResult result = setup::removeDriverLines(files);

  if (result != setup::RemovalResult::Removed && result != setup::RemovalResult::NotFound) {
    std::fprintf(stderr, "the removal failed on a plain file (result %d)\n", int(result));
    std::abort();
  }
  if (fs::exists(drive / "AUTOEXEC.$$$")) {
    std::fprintf(stderr, "the temporary copy was left behind\n");
    std::abort();
  }
  if (readHostFile(drive / "AUTOEXEC.BAT") != expectedCopy(input)) {
    std::fprintf(stderr, "a line was lost or changed\n");
    std::abort();
  }
  return 0;
}
