// A bare machine with a small fake DOS (vectors, handle output, free,
// end and keep-resident), fake CRT controllers and a fake EGA BIOS, on
// which a driver build's program is started with a command line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "driver/core/profile.h"
#include "driver/install/program.h"
#include "tests/driver/core_fixture.h"

namespace dumpo::testing {

// How a program ended.
struct ProgramEnded {
  uint8_t code;
  bool resident;
  uint16_t paragraphs;
};

// A CRT controller whose registers keep what is written.
struct FakeCrtc : pc::PortDevice {
  uint8_t index = 0;
  uint8_t regs[32] = {};
  uint8_t in(uint16_t port) override { return (port & 1) ? regs[index & 31] : 0xFF; }
  void out(uint16_t port, uint8_t v) override {
    if (port & 1) {
      regs[index & 31] = v;
    } else {
      index = v;
    }
  }
};

struct FakeDos {
  std::map<uint16_t, std::string> output;  // by handle
  std::string transcript;                   // both handles, in order, "1:" / "2:" prefixed pieces
  std::vector<uint16_t> freed;

  void install(pc::Machine& m) {
    fakeInterrupt(m, 0x21, [this, &m](pc::Regs& r) { serve(m, r); });
  }
  void serve(pc::Machine& m, pc::Regs& r) {
    switch (r.ah()) {
      case 0x40: {
        std::string s;
        for (uint16_t i = 0; i < r.cx; ++i) s.push_back(char(m.read8(r.ds, uint16_t(r.dx + i))));
        output[r.bx] += s;
        transcript += std::to_string(r.bx) + ":" + s;
        r.ax = r.cx;
        break;
      }
      case 0x35: {
        pc::FarPtr v = m.vector(r.al());
        r.es = v.segment;
        r.bx = v.offset;
        break;
      }
      case 0x25: m.setVector(r.al(), pc::FarPtr{r.dx, r.ds}); break;
      case 0x49: freed.push_back(r.es); break;
      case 0x4C: throw ProgramEnded{r.al(), false, 0};
      case 0x31: throw ProgramEnded{r.al(), true, r.dx};
    }
  }
};

// EGA BIOS information (video function 12h, BL = 10h).
struct FakeEgaBios {
  bool present = false;
  uint8_t bh = 0, cl = 9;
  void install(pc::Machine& m) {
    fakeInterrupt(m, 0x10, [this](pc::Regs& r) {
      if (r.ah() == 0x12 && r.bl() == 0x10 && present) {
        r.setBh(bh);
        r.setCl(cl);
      }
    });
  }
};

struct InstallFixture {
  pc::Machine m;
  FakeDos dos;
  FakeCrtc mono, colour;
  FakeEgaBios ega;
  FakeKeyboard keyboard;
  FakeTimer timer;
  pc::FarPtr biosPrintScreen, biosKeyboard, biosKeyboardService, biosFont;

  explicit InstallFixture(bool monoCrtc = false, bool colourCrtc = true) {
    dos.install(m);
    ega.install(m);
    keyboard.install(m);
    timer.install(m);
    if (monoCrtc) m.mapPorts(0x3B4, 0x3B5, &mono);
    if (colourCrtc) m.mapPorts(0x3D4, 0x3D5, &colour);
    biosPrintScreen = m.registerRomRoutine([](pc::Regs&) {});
    biosKeyboard = m.registerRomRoutine([](pc::Regs&) {});
    biosFont = pc::FarPtr{0x0000, 0xF000};
    m.setVector(5, biosPrintScreen);
    m.setVector(9, biosKeyboard);
    biosKeyboardService = m.vector(0x16);
    m.setVector(0x1F, biosFont);
  }

  // Starts `profile`'s program at `psp` with `line` as its command tail.
  ProgramEnded run(const BuildProfile& profile, uint16_t psp, const std::string& line) {
    for (uint16_t i = 0; i < 0x100; ++i) m.write8(psp, i, 0);
    m.write16(psp, 0x2C, uint16_t(psp - 0x10));  // environment
    m.write8(psp, 0x80, uint8_t(line.size()));
    for (size_t i = 0; i < line.size(); ++i) m.write8(psp, uint16_t(0x81 + i), uint8_t(line[i]));
    m.write8(psp, uint16_t(0x81 + line.size()), 0x0D);
    dos.output.clear();
    dos.transcript.clear();
    pc::ProgramInfo program = driverProgram(profile);
    pc::Regs regs;
    regs.ds = regs.es = regs.ss = psp;
    regs.sp = 0xFFFE;
    try {
      program.main(m, regs);
    } catch (const ProgramEnded& end) {
      return end;
    }
    return ProgramEnded{0xEE, false, 0};  // returned without ending: a fault
  }
  std::string out() { return dos.output[1]; }
  std::string err() { return dos.output[2]; }
};

inline const std::string kBannerLine = "QUARN Dumpo PrintScreen Utility, Version 1.10\r\n";

inline std::string errorLine(const std::string& text) { return "*** Dumpo: " + text + "\r\n\a"; }

}  // namespace dumpo::testing
