// Any command tail, as DOS passes it in the program segment prefix, to one
// of the three driver builds on a fresh simulated PC. The first byte
// chooses the build, the display adapters and the answer to the ASK
// question; the rest (at most 126 bytes) is the tail. Nothing may crash,
// the program must end, and a run that did not stay resident must leave
// the vectors it hooks as they were. A copy that stayed resident is
// started a second time with the same tail (a second copy, a removal).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "driver/builds/driver_builds.h"
#include "platform/bios/keyboard_buffer.h"
#include "platform/pc.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxTail = 126;
constexpr uint8_t kExitResident = 3;  // function 4Dh: ended with keep-resident

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

struct Build {
  const char* file;
  pc::ProgramInfo (*program)();
};
constexpr Build kBuilds[] = {{"DUMPO24H.EXE", dumpo::programFor24H},
                             {"DUMPO24L.EXE", dumpo::programFor24L},
                             {"DUMPO9.EXE", dumpo::programFor9}};

// Display sets a PC can have: at most one monochrome and one colour one.
const std::vector<pc::AdapterKind> kAdapterSets[] = {
    {pc::AdapterKind::Cga},
    {pc::AdapterKind::Mda},
    {pc::AdapterKind::Hgc},
    {pc::AdapterKind::HgcPlus, pc::AdapterKind::Cga},
    {pc::AdapterKind::EgaColour},
    {pc::AdapterKind::EgaMono, pc::AdapterKind::Cga},
    {pc::AdapterKind::Ega64, pc::AdapterKind::Mda},
    {pc::AdapterKind::Mda, pc::AdapterKind::Cga},
};

// The keys for the ASK question: a key it must pass over, then J or N.
// The driver reads no other key while it installs, so a further wait for
// a key means it would never end.
constexpr uint16_t kIgnoredKey = 0x2D78;  // x
constexpr uint16_t kYes = 0x246A;         // j
constexpr uint16_t kNo = 0x314E;          // N

// The drive folder: the three program files only; the driver opens no file.
struct DriveFolder {
  fs::path path = fs::temp_directory_path() / ("fuzz-driver-line-" + std::to_string(::getpid()));
  DriveFolder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~DriveFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& driveFolder() {
  static const DriveFolder folder;
  return folder.path;
}

struct Vectors {
  pc::FarPtr printScreen, keyboard, keyboardService, font;
  bool operator==(const Vectors&) const = default;
};

Vectors hookedVectors(pc::Machine& m) { return {m.vector(5), m.vector(9), m.vector(0x16), m.vector(0x1F)}; }

// Name, parameter block and tail in a block of DOS memory, then exec.
class Starter {
 public:
  explicit Starter(pc::Machine& m) : m_(m) {
    pc::Regs r;
    r.ax = 0x4800;
    r.bx = 0x20;
    m_.intr(0x21, r);
    if (r.carry()) fail("no memory for the exec block");
    seg_ = r.ax;
  }

  // Returns the word of function 4Dh: how it ended and its exit code.
  uint16_t run(const std::string& file, std::string_view tail) {
    const std::string name = "C:\\" + file;
    for (std::size_t i = 0; i <= name.size(); ++i) m_.write8(seg_, uint16_t(kName + i), i < name.size() ? uint8_t(name[i]) : 0);
    m_.write8(seg_, kTail, uint8_t(tail.size()));
    for (std::size_t i = 0; i < tail.size(); ++i) m_.write8(seg_, uint16_t(kTail + 1 + i), uint8_t(tail[i]));
    m_.write8(seg_, uint16_t(kTail + 1 + tail.size()), 0x0D);
    for (uint16_t i = 0; i < 16; ++i) m_.write8(seg_, uint16_t(kFcb + i), 0);
    m_.write16(seg_, kBlock, 0);
    m_.writeFar(seg_, kBlock + 2, pc::FarPtr{kTail, seg_});
    m_.writeFar(seg_, kBlock + 6, pc::FarPtr{kFcb, seg_});
    m_.writeFar(seg_, kBlock + 10, pc::FarPtr{kFcb, seg_});
    pc::Regs r;
    r.ax = 0x4B00;
    r.ds = r.es = seg_;
    r.dx = kName;
    r.bx = kBlock;
    m_.intr(0x21, r);
    if (r.carry()) fail("DOS could not start " + file + ": error " + std::to_string(r.ax));
    pc::Regs code;
    code.ax = 0x4D00;
    m_.intr(0x21, code);
    return code.ax;
  }

 private:
  static constexpr uint16_t kName = 0x00, kBlock = 0x40, kFcb = 0x50, kTail = 0x80;
  pc::Machine& m_;
  uint16_t seg_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0 || size > 1 + kMaxTail) return 0;
  const uint8_t choice = data[0];
  const Build& build = kBuilds[(choice & 3) % 3];
  const std::string_view tail(reinterpret_cast<const char*>(data + 1), size - 1);

  pc::PcConfig config;
  config.video.adapters = kAdapterSets[(choice >> 2) & 7];
  config.driveRoot = driveFolder();
  pc::Pc machine(config);
  for (const Build& b : kBuilds) machine.dos().registerProgram(b.program());
  machine.powerOn();
  pc::Machine& m = machine.machine();

  const uint16_t keys[] = {kIgnoredKey, choice & 0x20 ? kNo : kYes};
  std::size_t keysGiven = 0;
  m.setHostHooks(pc::HostHooks{[&] {
                                 if (keysGiven == std::size(keys)) fail("the driver waits for a key after its answer");
                                 pc::keybuf::store(m, keys[keysGiven++]);
                               },
                               nullptr, nullptr});

  Starter starter(m);
  const Vectors before = hookedVectors(m);
  const uint16_t first = starter.run(build.file, tail);
  if ((first >> 8) != kExitResident) {
    if (hookedVectors(m) != before) fail("a driver that did not stay resident left a vector changed");
    return 0;
  }
  keysGiven = 0;
  starter.run(build.file, tail);
  return 0;
}
