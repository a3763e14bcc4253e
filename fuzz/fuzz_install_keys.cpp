// INSTALL on a fresh simulated PC, fed key presses made from the input:
// mostly keys INSTALL reacts to, now and then any scan code/ASCII pair.
// The first byte chooses the drive INSTALL finds and how it is started.
// Nothing may crash, nothing outside the drive folder may change, and the
// run must end or wait for a key once the keys are used up.
//
// Bounds: at most kMaxKeys keys, and at most kCallsPerKey DOS and video
// calls between two keys. Every loop of INSTALL and of the batch file it
// writes (PAUSE, GOTO WEITER) waits for a key, so with the keys used up
// the run stops at its next wait; a run that makes more calls than that
// without asking for a key would never end, and is reported.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/builds/driver_builds.h"
#include "platform/bios/keyboard_buffer.h"
#include "platform/pc.h"
#include "setup/program.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxKeys = 40;
constexpr unsigned kCallsPerKey = 200000;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Everything in the parent folder except the drive folder's contents.
std::map<std::string, std::string> outside(const fs::path& parent, const fs::path& drive) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(parent); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == drive) {
      it.disable_recursion_pending();
      continue;
    }
    out[it->path().string()] = it->is_regular_file() ? readFile(it->path()) : "dir";
  }
  return out;
}

const std::string kDuminsHead =
    "@ECHO OFF\r\n:WEITER\r\nIF NOT EXIST INSTALL.EXE GOTO FEHLER\r\nINSTALL\r\nREM Ab hier schreibt INSTALL\r\n";

// What INSTALL may find: AUTOEXEC.BAT in several shapes, or none, or one
// that already starts the driver; INSTALL in the root or a subfolder.
struct Layout {
  const char* autoexec;  // nullptr: no AUTOEXEC.BAT
  const char* folder;    // where DUMINS.BAT and INSTALL.EXE are
  bool throughDumins;    // started by DUMINS.BAT, else INSTALL alone
};
constexpr Layout kLayouts[] = {
    {"@ECHO OFF\r\nPATH C:\\\r\n", "", true},
    {nullptr, "", true},
    {"PATH C:\\", "", true},
    {"A\r\nDumpo\r\nB\x1A" "C\r\n", "", true},
    {"", "UTIL/DRUCK/", true},
    {"@ECHO OFF\r\n", "", false},
    {"Dumpo\nDumpo\r\n", "UTIL/", false},
    {"\x1A", "", true},
};

struct World {
  fs::path parent, drive;
  std::map<std::string, std::string> before;

  World() {
    std::string pattern = (fs::temp_directory_path() / "fuzz_install_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail("no temporary folder");
    parent = pattern;
    drive = parent / "drive";
    writeFile(parent / "AUTOEXEC.BAT", "outside\r\n");
    writeFile(parent / "OUTDIR" / "DUMPO.BAT", "outside too\r\n");
    before = outside(parent, drive);
  }
  ~World() {
    std::error_code ignored;
    fs::remove_all(parent, ignored);
  }

  void lay(const Layout& layout) {
    fs::remove_all(drive);
    fs::create_directories(drive);
    writeFile(drive / layout.folder / "DUMINS.BAT", kDuminsHead);
    if (*layout.folder) writeFile(drive / layout.folder / "INSTALL.EXE", "MZ");
    if (layout.autoexec) writeFile(drive / "AUTOEXEC.BAT", layout.autoexec);
  }
};

World& world() {
  static World w;
  return w;
}

// Scan code/ASCII words of the keys INSTALL's menus and prompts react to,
// and a few it must pass over.
constexpr uint16_t kKnownKeys[] = {
    0x1C0D,  // Enter
    0x5000,  // Down
    0x4800,  // Up
    0x3920,  // Space
    0x011B,  // Esc
    0x4B00,  // Left
    0x4D00,  // Right
    0x246A,  // j
    0x314E,  // N
    0x0F09,  // Tab
    0x3B00,  // F1
    0x0E08,  // Backspace
};
constexpr uint8_t kAnyKey = 0xF0;  // from here up: the next two bytes are the word

std::vector<uint16_t> keysOf(const uint8_t* data, std::size_t size) {
  std::vector<uint16_t> keys;
  for (std::size_t i = 0; i < size && keys.size() < kMaxKeys; ++i) {
    if (data[i] < kAnyKey) {
      keys.push_back(kKnownKeys[data[i] % std::size(kKnownKeys)]);
    } else if (i + 2 < size) {
      keys.push_back(uint16_t(data[i + 1] | data[i + 2] << 8));
      i += 2;
    }
  }
  return keys;
}

// Counts the calls of interrupt n between two keys.
void countCalls(pc::Machine& m, uint8_t n, unsigned& calls) {
  pc::FarPtr previous = m.vector(n);
  m.setVector(n, m.registerRomRoutine([&m, &calls, previous, n](pc::Regs& r) {
    if (++calls > kCallsPerKey) {
      fail("no key asked for in " + std::to_string(kCallsPerKey) + " calls (interrupt " + std::to_string(n) + ")");
    }
    m.callInterruptRoutine(previous, r);
  }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  World& w = world();
  const Layout& layout = kLayouts[data[0] % std::size(kLayouts)];
  w.lay(layout);
  const std::vector<uint16_t> keys = keysOf(data + 1, size - 1);
  {
    pc::PcConfig config;
    config.video.adapters = {data[0] & 0x80 ? pc::AdapterKind::Mda : pc::AdapterKind::Cga};
    config.driveRoot = w.drive;
    pc::Pc machine(config);
    pc::Dos& dos = machine.dos();
    dos.registerProgram(dumpo::programFor24H());
    dos.registerProgram(dumpo::programFor24L());
    dos.registerProgram(dumpo::programFor9());
    dos.registerProgram(setup::installProgram());
    machine.powerOn();
    pc::Machine& m = machine.machine();
    unsigned calls = 0;
    std::size_t next = 0;
    m.setHostHooks(pc::HostHooks{[&] {
                                   if (next == keys.size()) throw pc::SessionEnded{};
                                   pc::keybuf::store(m, keys[next++]);
                                   calls = 0;
                                 },
                                 nullptr, nullptr});
    countCalls(m, 0x21, calls);
    countCalls(m, 0x10, calls);
    std::string folder = layout.folder;
    bool ended = false;
    try {
      if (!folder.empty()) {
        folder.pop_back();
        for (char& c : folder) c = c == '/' ? '\\' : c;
        dos.runCommandLine("CD " + folder);
      }
      dos.runCommandLine(layout.throughDumins ? "DUMINS" : "INSTALL");
      ended = true;
    } catch (const pc::SessionEnded&) {
    }
    // The removal renames or deletes its copy of AUTOEXEC.BAT: a run that
    // ended leaves none.
    if (ended && fs::exists(w.drive / "AUTOEXEC.$$$")) fail("the removal left AUTOEXEC.$$$ behind");
  }
  if (outside(w.parent, w.drive) != w.before) fail("something outside the drive folder changed");
  return 0;
}
