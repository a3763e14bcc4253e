// The video BIOS's part of a mode set that programs the card: the CRT
// controller parameters of each mode, the mode control and colour select
// of the CGA and the monochrome cards, and the EGA's sequencer, graphics
// controller, attribute controller and misc output, all written through
// the card's ports as ROM code does it.
#include <array>

#include "platform/guest/video_ports.h"
#include "platform/video/video_bios.h"

namespace pc {
namespace {

namespace vp = video_ports;

// ---- MDA, Hercules and CGA: the parameter table of the system BIOS -------------

using CrtcParameters = std::array<uint8_t, 16>;

constexpr CrtcParameters kCga40x25 = {0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C,
                                      0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
constexpr CrtcParameters kCga80x25 = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C,
                                      0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
constexpr CrtcParameters kCgaGraphics = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70,
                                         0x02, 0x01, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
constexpr CrtcParameters kMono80x25 = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19,
                                       0x02, 0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00};

const CrtcParameters& cgaParameters(const ModeInfo& info) {
  if (info.graphics()) return kCgaGraphics;
  return info.columns == 40 ? kCga40x25 : kCga80x25;
}

// ---- EGA --------------------------------------------------------------------------

// One mode's EGA registers. The map mask, colour don't care, bit mask and
// the low bits of the graphics mode register are the same in every mode:
// they decide what CPU accesses to the planes do, and a program may rely
// on the BIOS leaving all planes and bits open.
struct EgaParameters {
  uint8_t miscOutput;
  std::array<uint8_t, 4> sequencer;  // registers 1-4
  std::array<uint8_t, 25> crtc;
  uint8_t graphicsMode;              // register 5: odd/even and CGA shift in bits 4-5
  uint8_t graphicsMisc;              // register 6: graphics, chaining, memory map
};

constexpr EgaParameters kEgaText40 = {
    0x23, {0x0B, 0x0F, 0x00, 0x03},
    {0x37, 0x27, 0x2D, 0x37, 0x31, 0x15, 0x04, 0x11, 0x00, 0x07, 0x06, 0x07, 0x00,
     0x00, 0x00, 0x00, 0xE1, 0x24, 0xC7, 0x14, 0x08, 0xE0, 0xF0, 0xA3, 0xFF},
    0x10, 0x0E};
constexpr EgaParameters kEgaText80 = {
    0x23, {0x01, 0x0F, 0x00, 0x03},
    {0x70, 0x4F, 0x5C, 0x2F, 0x5F, 0x07, 0x04, 0x11, 0x00, 0x07, 0x06, 0x07, 0x00,
     0x00, 0x00, 0x00, 0xE1, 0x24, 0xC7, 0x28, 0x08, 0xE0, 0xF0, 0xA3, 0xFF},
    0x10, 0x0E};
constexpr EgaParameters kEgaEnhancedText40 = {
    0xA7, {0x0B, 0x0F, 0x00, 0x03},
    {0x2D, 0x27, 0x2B, 0x2D, 0x28, 0x6D, 0x6C, 0x1F, 0x00, 0x0D, 0x0B, 0x0C, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x14, 0x0F, 0x5E, 0x0A, 0xA3, 0xFF},
    0x10, 0x0E};
constexpr EgaParameters kEgaEnhancedText80 = {
    0xA7, {0x01, 0x0F, 0x00, 0x03},
    {0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00, 0x6C, 0x1F, 0x00, 0x0D, 0x0B, 0x0C, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5E, 0x0A, 0xA3, 0xFF},
    0x10, 0x0E};
constexpr EgaParameters kEgaCga320 = {
    0x23, {0x0B, 0x0F, 0x00, 0x02},
    {0x37, 0x27, 0x2D, 0x37, 0x31, 0x15, 0x04, 0x11, 0x00, 0x01, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xE1, 0x24, 0xC7, 0x14, 0x00, 0xE0, 0xF0, 0xA2, 0xFF},
    0x30, 0x0F};
constexpr EgaParameters kEgaCga640 = {
    0x23, {0x01, 0x0F, 0x00, 0x06},
    {0x70, 0x4F, 0x59, 0x2D, 0x5E, 0x06, 0x04, 0x11, 0x00, 0x01, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xE0, 0x23, 0xC7, 0x28, 0x00, 0xDF, 0xEF, 0xC2, 0xFF},
    0x00, 0x0D};
constexpr EgaParameters kEgaMonoText = {
    0xA6, {0x00, 0x0F, 0x00, 0x03},
    {0x60, 0x4F, 0x56, 0x3A, 0x51, 0x60, 0x70, 0x1F, 0x00, 0x0D, 0x0B, 0x0C, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2E, 0x5D, 0x28, 0x0D, 0x5E, 0x6E, 0xA3, 0xFF},
    0x10, 0x0A};
constexpr EgaParameters kEga320x200 = {
    0x23, {0x0B, 0x0F, 0x00, 0x06},
    {0x37, 0x27, 0x2D, 0x37, 0x30, 0x14, 0x04, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xE1, 0x24, 0xC7, 0x14, 0x00, 0xE0, 0xF0, 0xE3, 0xFF},
    0x00, 0x05};
constexpr EgaParameters kEga640x200 = {
    0x23, {0x01, 0x0F, 0x00, 0x06},
    {0x70, 0x4F, 0x59, 0x2D, 0x5E, 0x06, 0x04, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xE0, 0x23, 0xC7, 0x28, 0x00, 0xDF, 0xEF, 0xE3, 0xFF},
    0x00, 0x05};
constexpr EgaParameters kEgaMono640x350 = {
    0xA2, {0x01, 0x0F, 0x00, 0x06},
    {0x60, 0x4F, 0x56, 0x1A, 0x50, 0xE0, 0x70, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2E, 0x5D, 0x28, 0x0D, 0x5E, 0x6E, 0x8B, 0xFF},
    0x00, 0x05};
constexpr EgaParameters kEga640x350 = {
    0xA7, {0x01, 0x0F, 0x00, 0x06},
    {0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00, 0x6C, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5F, 0x0A, 0xE3, 0xFF},
    0x00, 0x05};

// The text modes run at 350 lines on the enhanced display.
const EgaParameters& egaParameters(const ModeInfo& info, bool enhanced) {
  switch (info.mode) {
    case 0x00:
    case 0x01: return enhanced ? kEgaEnhancedText40 : kEgaText40;
    case 0x02:
    case 0x03: return enhanced ? kEgaEnhancedText80 : kEgaText80;
    case 0x04:
    case 0x05: return kEgaCga320;
    case 0x06: return kEgaCga640;
    case 0x07: return kEgaMonoText;
    case 0x0D: return kEga320x200;
    case 0x0E: return kEga640x200;
    case 0x0F: return kEgaMono640x350;
    default: return kEga640x350;
  }
}

// Graphics controller registers 0-4, 7 and 8 in every mode: no set/reset,
// no rotation, plane 0 read, all planes compared, every bit written.
constexpr uint8_t kColourDontCareAll = 0x0F;
constexpr uint8_t kBitMaskAll = 0xFF;
// Sequencer register 0: held in reset while the clocking changes, then run.
constexpr uint8_t kSequencerSyncReset = 0x01, kSequencerRun = 0x03;

}  // namespace

void VideoBios::writeCrtc(uint16_t indexPort, uint8_t reg, uint8_t value) {
  m_.out(indexPort, reg);
  m_.out(uint16_t(indexPort + vp::kCrtcDataOffset), value);
}

void VideoBios::writeCrtcWord(uint16_t indexPort, uint8_t highReg, uint16_t value) {
  writeCrtc(indexPort, highReg, uint8_t(value >> 8));
  writeCrtc(indexPort, uint8_t(highReg + 1), uint8_t(value));
}

// The mode control value the BIOS gives a mode, and keeps in 0040:0065.
uint8_t VideoBios::modeControlFor(const ModeInfo& info) {
  return info.cgaModeRegister ? info.cgaModeRegister : 0x29;
}
uint8_t VideoBios::colourSelectFor(const ModeInfo& info) { return info.mode == 6 ? 0x3F : 0x30; }

// Video off while the controller is reprogrammed, then on in the new mode.
void VideoBios::programCgaOrMono(const ModeInfo& info, bool onMono) {
  uint16_t crtc = onMono ? vp::kMonoCrtcIndex : vp::kColourCrtcIndex;
  uint16_t modeControl = onMono ? vp::kMonoModeControl : vp::kColourModeControl;
  uint8_t mode = modeControlFor(info);
  if (onMono && hw_.hercules()) m_.out(vp::kHerculesConfig, 0);
  m_.out(modeControl, uint8_t(mode & ~0x08));
  const CrtcParameters& table = onMono ? kMono80x25 : cgaParameters(info);
  for (uint8_t reg = 0; reg < table.size(); ++reg) writeCrtc(crtc, reg, table[reg]);
  m_.out(modeControl, mode);
  if (!onMono) m_.out(vp::kColourSelect, colourSelectFor(info));
}

void VideoBios::programEga(const ModeInfo& info, bool onMono) {
  const EgaCard& ega = *hw_.ega();
  const EgaParameters& p = egaParameters(info, ega.kind() == AdapterKind::Ega64);
  auto sequencer = [this](uint8_t reg, uint8_t value) {
    m_.out(vp::kSequencerIndex, reg);
    m_.out(vp::kSequencerData, value);
  };
  sequencer(sequencer_regs::kReset, kSequencerSyncReset);
  for (uint8_t i = 0; i < p.sequencer.size(); ++i) sequencer(uint8_t(i + 1), p.sequencer[i]);
  m_.out(vp::kMiscOutput, p.miscOutput);
  sequencer(sequencer_regs::kReset, kSequencerRun);
  uint16_t crtc = onMono ? vp::kMonoCrtcIndex : vp::kColourCrtcIndex;
  for (uint8_t reg = 0; reg < p.crtc.size(); ++reg) writeCrtc(crtc, reg, p.crtc[reg]);
  for (uint8_t reg = 0; reg < graphics_regs::kCount; ++reg) {
    uint8_t value = reg == graphics_regs::kMode            ? p.graphicsMode
                    : reg == graphics_regs::kMiscellaneous  ? p.graphicsMisc
                    : reg == graphics_regs::kColourDontCare ? kColourDontCareAll
                    : reg == graphics_regs::kBitMask       ? kBitMaskAll
                                                            : uint8_t(0);
    m_.out(vp::kGraphicsIndex, reg);
    m_.out(vp::kGraphicsData, value);
  }
  loadDefaultPalette(info.mode, onMono);
  // The EGA shows the CGA modes in the CGA's colours.
  if (!onMono) {
    m_.out(vp::kColourModeControl, modeControlFor(info));
    m_.out(vp::kColourSelect, colourSelectFor(info));
  }
}

void VideoBios::writeAttribute(uint8_t reg, uint8_t value) {
  uint16_t status = hw_.ega()->onMonoDisplay() ? vp::kMonoStatus : vp::kColourStatus;
  m_.in(status);  // the attribute controller expects an index now
  m_.out(vp::kAttribute, reg);
  m_.out(vp::kAttribute, value);
}

void VideoBios::writeAttributes(const uint8_t* values, uint8_t first, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) writeAttribute(uint8_t(first + i), values[i]);
}

}  // namespace pc
