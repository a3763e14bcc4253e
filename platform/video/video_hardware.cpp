#include "platform/video/video_hardware.h"

#include <stdexcept>

namespace pc {
namespace {

constexpr uint32_t kMonoBase = 0xB0000;
constexpr uint32_t kColorBase = 0xB8000;
constexpr uint32_t kWindowSize = 0x8000;

// Switch settings the EGA reports for each display.
uint8_t egaSwitches(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::EgaMono: return 0x0B;
    case AdapterKind::Ega64: return 0x09;
    default: return 0x08;
  }
}

}  // namespace

VideoHardware::VideoHardware(Machine& machine, const VideoConfig& config) : machine_(machine) {
  for (AdapterKind kind : config.adapters) {
    bool isMono = kind == AdapterKind::Mda || kind == AdapterKind::Hgc || kind == AdapterKind::HgcPlus ||
                  kind == AdapterKind::EgaMono;
    bool isEga = kind == AdapterKind::EgaMono || kind == AdapterKind::EgaColor || kind == AdapterKind::Ega64;
    if (isMono ? mono != MonoCard::None : color != ColorCard::None) {
      throw std::runtime_error(isMono ? "only one monochrome display adapter can be installed"
                                      : "only one colour display adapter can be installed");
    }
    if (isEga && ega) throw std::runtime_error("only one EGA can be installed");
    if (isEga) {
      ega.emplace();
      ega->kind = kind;
      ega->memoryKb = config.egaMemoryKb;
      ega->switches = egaSwitches(kind);
      ega->planes.resetRegisters();
    }
    switch (kind) {
      case AdapterKind::Mda: mono = MonoCard::Mda; break;
      case AdapterKind::Hgc: mono = MonoCard::Hgc; break;
      case AdapterKind::HgcPlus: mono = MonoCard::HgcPlus; break;
      case AdapterKind::EgaMono: mono = MonoCard::Ega; break;
      case AdapterKind::Cga: color = ColorCard::Cga; break;
      case AdapterKind::EgaColor:
      case AdapterKind::Ega64: color = ColorCard::Ega; break;
    }
  }
  if (config.egaMemoryKb != 64 && config.egaMemoryKb != 128 && config.egaMemoryKb != 256) {
    throw std::runtime_error("EGA memory must be 64, 128 or 256 KB");
  }
  monoWindow_ = TextRam(monoRam.data(), kMonoBase, monoTextMask());
  herculesUpper_ = TextRam(monoRam.data(), kMonoBase, 0xFFFF);
  colorWindow_ = TextRam(colorRam.data(), kColorBase, colorTextMask());
}

void VideoHardware::attach() {
  if (mono != MonoCard::None) {
    machine_.mapMemory(kMonoBase, kWindowSize, &monoWindow_);
    machine_.mapPorts(0x3B0, 0x3BF, this);
  }
  if (color != ColorCard::None) machine_.mapPorts(0x3D0, 0x3DF, this);
  if (ega) {
    machine_.mapMemory(EgaPlanes::kBase, EgaPlanes::kPlaneSize, &ega->planes);
    machine_.mapPorts(0x3C0, 0x3CF, this);
  }
  updateUpperWindow();
}

// A Hercules card's second 32 KB answers at B8000h only when 3BFh bit 1
// allows it. With a colour card installed the CGA keeps that window (the
// two would collide on the bus), so Hercules page 1 is then out of reach,
// as on a real dual-display PC.
void VideoHardware::updateUpperWindow() {
  MemoryDevice* device = &openBus_;
  if (color != ColorCard::None) {
    device = &colorWindow_;
  } else if (hercules() && (herculesConfig & 0x02)) {
    device = &herculesUpper_;
  }
  machine_.mapMemory(kColorBase, kWindowSize, device);
}

uint8_t VideoHardware::monoStatus() {
  if (!hercules()) return 0xF0;  // MDA and EGA: bit 7 never changes
  // Bits 4-6 identify the card: 000 Hercules, 001 Hercules-Plus.
  uint8_t id = mono == MonoCard::HgcPlus ? 0x10 : 0x00;
  VirtualTime display = (herculesMode & 0x02) ? kHerculesGraphicsDisplay : kHerculesTextDisplay;
  VirtualTime phase = machine_.now() % (kHerculesRetrace + display);
  return uint8_t(id | (phase >= kHerculesRetrace ? 0x80 : 0x00));
}

uint8_t VideoHardware::colorStatus() {
  VirtualTime now = machine_.now();
  bool vertical = now % kColorFrame < kColorRetrace;
  bool horizontal = now % kColorLine < kColorLineRetrace;
  return uint8_t(0xF0 | (vertical ? 0x09 : 0) | (horizontal ? 0x01 : 0));
}

uint8_t VideoHardware::in(uint16_t port) {
  switch (port) {
    case 0x3B0: case 0x3B2: case 0x3B4: case 0x3B6: return monoCrtc.readIndex();
    case 0x3B1: case 0x3B3: case 0x3B5: case 0x3B7: return monoCrtc.readData();
    case 0x3D0: case 0x3D2: case 0x3D4: case 0x3D6: return colorCrtc.readIndex();
    case 0x3D1: case 0x3D3: case 0x3D5: case 0x3D7: return colorCrtc.readData();
    case 0x3BA:
    case 0x3DA: {
      // Reading the status of the EGA's display resets its attribute flip-flop.
      bool monoDisplay = port == 0x3BA;
      if (egaDrives(monoDisplay)) ega->attrExpectsIndex = true;
      return monoDisplay ? monoStatus() : colorStatus();
    }
    case 0x3C4: return ega ? ega->planes.seqIndex : 0xFF;
    case 0x3C5: return ega ? ega->planes.seq[ega->planes.seqIndex & 7] : 0xFF;
    case 0x3CE: return ega ? ega->planes.gcIndex : 0xFF;
    case 0x3CF: return ega ? ega->planes.gc[ega->planes.gcIndex & 15] : 0xFF;
    default: return 0xFF;
  }
}

void VideoHardware::attributeWrite(uint8_t value) {
  if (ega->attrExpectsIndex) {
    ega->attrIndex = uint8_t(value & 0x1F);
  } else if (ega->attrIndex < ega->attr.size()) {
    ega->attr[ega->attrIndex] = value;
  }
  ega->attrExpectsIndex = !ega->attrExpectsIndex;
}

void VideoHardware::out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3B0: case 0x3B2: case 0x3B4: case 0x3B6: monoCrtc.writeIndex(value); return;
    case 0x3B1: case 0x3B3: case 0x3B5: case 0x3B7: monoCrtc.writeData(value); return;
    case 0x3D0: case 0x3D2: case 0x3D4: case 0x3D6: colorCrtc.writeIndex(value); return;
    case 0x3D1: case 0x3D3: case 0x3D5: case 0x3D7: colorCrtc.writeData(value); return;
    case 0x3B8:
      if (hercules()) {
        // Graphics and page 1 only take effect when 3BFh allows them.
        uint8_t allowed = uint8_t(((herculesConfig & 1) ? 0x02 : 0) | ((herculesConfig & 2) ? 0x80 : 0));
        herculesMode = uint8_t((value & ~0x82) | (value & allowed));
      }
      return;
    case 0x3BF:
      if (hercules()) {
        herculesConfig = uint8_t(value & 0x03);
        updateUpperWindow();
      }
      return;
    case 0x3D8: if (color == ColorCard::Cga) cgaMode = value; return;
    case 0x3D9: cgaColor = value; return;
    case 0x3C0: if (ega) attributeWrite(value); return;
    case 0x3C4: if (ega) ega->planes.seqIndex = uint8_t(value & 7); return;
    case 0x3C5: if (ega) ega->planes.seq[ega->planes.seqIndex] = value; return;
    case 0x3CE: if (ega) ega->planes.gcIndex = uint8_t(value & 15); return;
    case 0x3CF: if (ega) ega->planes.gc[ega->planes.gcIndex] = value; return;
    default: return;
  }
}

}  // namespace pc
