#include "driver/install/adapters.h"

#include "driver/install/command_line.h"
#include "driver/install/messages.h"
#include "driver/screen/geometry.h"
#include "platform/guest/video_ports.h"

namespace dumpo {

namespace {

constexpr uint16_t kMonoCrtc = pc::video_ports::kMonoCrtcIndex;
constexpr uint16_t kColourCrtc = pc::video_ports::kColourCrtcIndex;
constexpr uint8_t kCursorHigh = pc::crtc_regs::kCursorHigh;
constexpr uint8_t kCursorLow = pc::crtc_regs::kCursorLow;
constexpr uint8_t kNoEgaAnswer = 0xFF;

uint8_t readRegister(pc::Machine& m, uint16_t port, uint8_t reg) {
  m.out(port, reg);
  return m.in(uint16_t(port + 1));
}
void writeRegister(pc::Machine& m, uint16_t port, uint8_t reg, uint8_t v) {
  m.out(port, reg);
  m.out(uint16_t(port + 1), v);
}

void herculesTests(InstallContext& ic) {
  if (!crtcPresent(ic.ctx.m, kMonoCrtc) || !calibrateHercules(ic.ctx)) fail(ic.dos, Error::NoHgc);
}

}  // namespace

bool crtcPresent(pc::Machine& m, uint16_t port) {
  uint8_t high = readRegister(m, port, kCursorHigh);
  uint8_t low = readRegister(m, port, kCursorLow);
  uint8_t newHigh = uint8_t(high + 1);
  uint8_t newLow = uint8_t(low + 1);
  writeRegister(m, port, kCursorLow, newLow);
  writeRegister(m, port, kCursorHigh, newHigh);
  uint8_t backHigh = readRegister(m, port, kCursorHigh);
  uint8_t backLow = readRegister(m, port, kCursorLow);
  writeRegister(m, port, kCursorLow, low);
  writeRegister(m, port, kCursorHigh, high);
  return backHigh == newHigh && backLow == newLow;
}

void optionMda(InstallContext& ic) {
  ic.ctx.set(dv::mdaPresent, 1);
  if (!crtcPresent(ic.ctx.m, kMonoCrtc)) fail(ic.dos, Error::NoMda);
}

void optionHgc(InstallContext& ic) {
  ic.ctx.set(dv::herculesPresent, 1);
  herculesTests(ic);
}

void optionHgcPlus(InstallContext& ic) {
  ic.ctx.set(dv::herculesPlusPresent, 1);
  ic.ctx.set(dv::herculesPresent, 1);
  herculesTests(ic);
}

void optionCga(InstallContext& ic) {
  ic.ctx.set(dv::cgaPresent, 1);
  if (!crtcPresent(ic.ctx.m, kColourCrtc)) fail(ic.dos, Error::NoCga);
}

void optionEga(InstallContext& ic) {
  const DriverContext& ctx = ic.ctx;
  ctx.set(dv::egaPresent, 1);
  pc::Regs r;
  r.ax = 0x1200;
  r.bx = uint16_t((kNoEgaAnswer << 8) | 0x10);
  ctx.bios(0x10, r);
  uint16_t port = 0;
  if (r.bh() == 0) {
    ctx.set(dv::egaColour, 1);
    ctx.set(dv::ega64Colours, (r.cl() == 3 || r.cl() == 9) ? 1 : 0);
    port = kColourCrtc;
  } else if (r.bh() == 1) {
    ctx.set(dv::egaMono, 1);
    port = kMonoCrtc;
  }
  if (port == 0 || !crtcPresent(ctx.m, port)) fail(ic.dos, Error::NoEga);
}

}  // namespace dumpo
