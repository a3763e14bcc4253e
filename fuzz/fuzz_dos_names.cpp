// Random DOS names and command lines against a drive folder that lies in a
// parent folder next to files, folders and links the drive must never
// reach: no crash, and nothing outside the drive folder changes.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

// A program that loops in a batch file is not a fault; the fuzzer stops
// it after this many DOS calls.
constexpr unsigned kCallBudget = 4000;
constexpr size_t kMaxOps = 64;

struct OutOfBudget {};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Everything in the parent folder except the drive folder's own contents.
std::map<std::string, std::string> outside(const fs::path& parent, const fs::path& drive) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(parent); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == drive) {
      it.disable_recursion_pending();
      continue;
    }
    std::string key = it->path().string();
    if (it->is_symlink()) {
      out[key] = "link";
    } else if (it->is_regular_file()) {
      out[key] = readFile(it->path()) + "|" + std::to_string(int(fs::status(it->path()).permissions()));
    } else {
      out[key] = "dir";
    }
  }
  return out;
}

struct World {
  fs::path parent, drive;
  std::map<std::string, std::string> before;

  World() {
    std::string pattern = (fs::temp_directory_path() / "fuzz_dos_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) abort();
    parent = pattern;
    drive = parent / "drive";
    writeFile(parent / "SECRET.TXT", "outside");
    fs::create_directory(parent / "OUTDIR");
    writeFile(parent / "OUTDIR" / "IN.TXT", "outside too");
    before = outside(parent, drive);
  }
  ~World() {
    std::error_code ignored;
    fs::remove_all(parent, ignored);
  }

  // A fresh drive for every input: a folder, a file, and links out.
  void resetDrive() {
    fs::remove_all(drive);
    fs::create_directory(drive);
    fs::create_directory(drive / "SUB");
    writeFile(drive / "A.TXT", "a\r\nb\x1A");
    writeFile(drive / "F.BAT", "@ECHO OFF\r\n");
    fs::create_directory_symlink(parent / "OUTDIR", drive / "LINK");
    fs::create_symlink(parent / "SECRET.TXT", drive / "FLINK.TXT");
    fs::create_directory_symlink("..", drive / "SUB" / "UP");
  }
};

World& world() {
  static World w;
  return w;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  std::string bytes(size_t n) {
    std::string out;
    while (n-- > 0 && !empty()) out += char(data_[at_++]);
    return out;
  }
  std::string rest() { return bytes(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr uint16_t kSeg = 0x9000;

void putz(pc::Machine& m, uint16_t off, const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) m.write8(kSeg, uint16_t(off + i), uint8_t(s[i]));
  m.write8(kSeg, uint16_t(off + s.size()), 0);
}

// One call of the file layer with a name (and a second name) from the input.
void fileOperation(pc::Machine& m, Input& in) {
  uint8_t op = in.byte();
  std::string name = in.bytes(in.byte() % 100);
  putz(m, 0x000, name);
  putz(m, 0x100, in.bytes(in.byte() % 40));
  pc::Regs r;
  r.ds = r.es = kSeg;
  r.dx = 0x000;
  r.di = 0x100;
  r.cx = in.byte();
  static constexpr uint16_t kFunctions[] = {0x3C00, 0x3D00, 0x3D01, 0x3D02, 0x4100, 0x4300,
                                            0x4301, 0x5600, 0x3B00, 0x4B00, 0x4700};
  r.ax = kFunctions[op % (sizeof kFunctions / sizeof kFunctions[0])];
  if (r.ax == 0x4700) r.si = 0x200;
  if (r.ax == 0x4B00) r.bx = 0x300;  // an empty parameter block
  m.intr(0x21, r);
  if (!r.carry() && r.ax >= 5 && (op % 11) <= 3) {
    // A handle: write a little and close it again.
    uint16_t handle = r.ax;
    pc::Regs w;
    w.ax = 0x4000;
    w.bx = handle;
    w.cx = 3;
    w.ds = kSeg;
    w.dx = 0x100;
    m.intr(0x21, w);
    w.ax = 0x3E00;
    m.intr(0x21, w);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  w.resetDrive();
  {
    pc::Machine m;
    // The BIOS a program needs: a silent teletype and an empty keyboard.
    m.setVector(0x10, m.registerRomRoutine([](pc::Regs&) {}));
    m.setVector(0x16, m.registerRomRoutine([](pc::Regs& r) { r.setZero(true); }));
    pc::HostHooks hooks;
    hooks.waitForInput = [] { throw pc::SessionEnded{}; };
    m.setHostHooks(hooks);
    pc::Dos dos(m, w.drive);
    dos.installProgramFiles();
    dos.boot();
    unsigned calls = 0;
    pc::FarPtr dosEntry = m.vector(0x21);
    m.setVector(0x21, m.registerRomRoutine([&](pc::Regs& r) {
      if (++calls > kCallBudget) throw OutOfBudget{};
      m.callInterruptRoutine(dosEntry, r);
    }));
    Input in(data, size);
    try {
      if (in.byte() & 1) {
        std::string line = in.bytes(in.byte());
        writeFile(w.drive / "G.BAT", in.rest());
        dos.runCommandLine(line);
      } else {
        for (size_t i = 0; i < kMaxOps && !in.empty(); ++i) fileOperation(m, in);
      }
    } catch (const pc::SessionEnded&) {
    } catch (const OutOfBudget&) {
    } catch (const pc::PcFatal&) {   // a clear error of the PC (nesting too deep)
    } catch (const std::runtime_error&) {  // a line the host refuses
    }
  }
  if (outside(w.parent, w.drive) != w.before) {
    std::fprintf(stderr, "something outside the drive folder changed\n");
    abort();
  }
  return 0;
}
