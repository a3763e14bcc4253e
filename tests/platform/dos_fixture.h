// A bare machine with a minimal teletype (INT 10h) and key queue (INT 16h),
// DOS on a drive folder that lies inside a parent folder of its own, and
// helpers to register small native test programs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "tests/platform/temp_folder.h"

namespace pc::testing {

namespace fs = std::filesystem;

class DosFixture : public ::testing::Test {
 protected:
  DosFixture() {
    drive = parent / "drive";
    fs::create_directory(drive);
    installFakeBios();
    dos = std::make_unique<Dos>(m, drive);
  }

  void boot() {
    dos->installProgramFiles();
    dos->boot();
  }

  // ---- the fake BIOS ----
  void installFakeBios() {
    FarPtr video = m.registerRomRoutine([this](Regs& r) {
      if (r.ah() == 0x0E) {
        screen += char(r.al());
        if (r.al() == '\r' || r.al() == '\n') {
          column = 0;
        } else if (r.al() != 0x07) {
          ++column;
        }
      } else if (r.ah() == 0x03) {
        r.setDl(uint8_t(column));
      }
    });
    m.setVector(0x10, video);
    FarPtr keyboard = m.registerRomRoutine([this](Regs& r) {
      if (r.ah() == 0x01) {
        r.setZero(keys.empty());
        if (!keys.empty()) r.ax = keys.front();
      } else if (r.ah() == 0x00) {
        while (keys.empty()) m.waitForInput();
        r.ax = keys.front();
        keys.pop_front();
      }
    });
    m.setVector(0x16, keyboard);
    HostHooks hooks;
    hooks.waitForInput = [this] {
      ++waits;
      if (laterKeys.empty()) throw SessionEnded{};
      keys.push_back(laterKeys.front());
      laterKeys.pop_front();
    };
    m.setHostHooks(hooks);
  }
  void typeKeys(const std::string& text) {
    for (char c : text) keys.push_back(uint16_t(uint8_t(c)));
  }

  // ---- programs ----
  void addProgram(const std::string& name, std::function<void(Machine&, Regs&)> main, uint16_t paragraphs = 0x40) {
    dos->registerProgram(ProgramInfo{name, paragraphs, std::move(main), "program " + name});
  }

  // ---- interrupt 21h from a program or from the test ----
  Regs int21(Regs r) {
    m.intr(0x21, r);
    return r;
  }
  void put(uint16_t seg, uint16_t off, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) m.write8(seg, uint16_t(off + i), uint8_t(bytes[i]));
  }
  void putz(uint16_t seg, uint16_t off, const std::string& text) { put(seg, off, text + std::string(1, '\0')); }
  // A test program writes `text` to standard output (from offset 200h of its prefix).
  void say(uint16_t psp, const std::string& text) {
    put(psp, 0x200, text);
    Regs w;
    w.ax = 0x4000;
    w.bx = 1;
    w.cx = uint16_t(text.size());
    w.ds = psp;
    w.dx = 0x200;
    int21(w);
  }
  std::string get(uint16_t seg, uint16_t off, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += char(m.read8(seg, uint16_t(off + i)));
    return out;
  }

  // Standard output of everything since the last call, handle 1 only.
  std::string stdoutText() {
    std::string out;
    for (const OutputRecord& rec : dos->takeOutput()) {
      if (rec.handle == 1) out += rec.bytes;
    }
    return out;
  }

  // ---- host files ----
  static void writeHostFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string readHostFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every path below `root` with its contents, to see that nothing changed.
  static std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path& p = it->path();
      std::string key = fs::relative(p, root).string();
      if (it->is_symlink()) {
        out[key] = "-> " + fs::read_symlink(p).string();
        it.disable_recursion_pending();
      } else if (it->is_regular_file()) {
        out[key] = readHostFile(p) + " mode " + std::to_string(int(fs::status(p).permissions()));
      } else {
        out[key] = "dir";
      }
    }
    return out;
  }

  Machine m;
  // Removed after DOS has gone, with whatever a test left in it.
  TempFolder parentFolder{"dos_test"};
  fs::path parent = parentFolder.path();
  fs::path drive;
  std::unique_ptr<Dos> dos;
  std::string screen;
  int column = 0;
  std::deque<uint16_t> keys;       // waiting in the keyboard buffer
  std::deque<uint16_t> laterKeys;  // delivered one per wait for input
  int waits = 0;
};

}  // namespace pc::testing
