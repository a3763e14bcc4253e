#include "platform/video/video_hardware.h"

#include <stdexcept>

namespace pc {
namespace {

namespace vp = video_ports;

constexpr uint32_t kMonoBase = 0xB0000;
constexpr uint32_t kColourBase = 0xB8000;
constexpr uint32_t kWindowSize = 0x8000;

bool isMonoKind(AdapterKind kind) {
  return kind == AdapterKind::Mda || kind == AdapterKind::Hgc || kind == AdapterKind::HgcPlus ||
         kind == AdapterKind::EgaMono;
}
bool isEgaKind(AdapterKind kind) {
  return kind == AdapterKind::EgaMono || kind == AdapterKind::EgaColour || kind == AdapterKind::Ega64;
}

}  // namespace

VideoHardware::VideoHardware(Machine& machine, const VideoConfig& config) : machine_(machine) {
  for (AdapterKind kind : config.adapters) install(kind, config);
  if (config.egaMemoryKb != 64 && config.egaMemoryKb != 128 && config.egaMemoryKb != 256) {
    throw std::runtime_error("EGA memory must be 64, 128 or 256 KB");
  }
  monoWindow_ = TextRam(monoRam.data(), kMonoBase, monoTextMask());
  colourWindow_ = TextRam(colourRam.data(), kColourBase, colourTextMask());
}

void VideoHardware::install(AdapterKind kind, const VideoConfig& config) {
  bool isMono = isMonoKind(kind);
  if (isMono ? mono != MonoCard::None : colour != ColourCard::None) {
    throw std::runtime_error(isMono ? "only one monochrome display adapter can be installed"
                                    : "only one colour display adapter can be installed");
  }
  if (isEgaKind(kind) && ega_) throw std::runtime_error("only one EGA can be installed");
  switch (kind) {
    case AdapterKind::Mda:
      mono = MonoCard::Mda;
      mda_.emplace();
      break;
    case AdapterKind::Hgc:
    case AdapterKind::HgcPlus:
      mono = kind == AdapterKind::Hgc ? MonoCard::Hgc : MonoCard::HgcPlus;
      hercules_.emplace(machine_, kind == AdapterKind::Hgc ? HerculesModel::Hgc : HerculesModel::HgcPlus,
                        monoRam.data());
      break;
    case AdapterKind::Cga:
      colour = ColourCard::Cga;
      cga_.emplace(machine_);
      break;
    case AdapterKind::EgaMono:
    case AdapterKind::EgaColour:
    case AdapterKind::Ega64:
      if (isMono) {
        mono = MonoCard::Ega;
      } else {
        colour = ColourCard::Ega;
      }
      ega_.emplace(machine_, kind, config.egaMemoryKb);
      break;
  }
}

// The board's map: each card's memory window and port range. A Hercules
// card's second 32 KB answers at B8000h only when its configuration
// allows it; with a colour card installed the colour card keeps that
// window (the two would collide on the bus), so Hercules page 1 is then
// out of reach, as on a real dual-display PC.
void VideoHardware::attach() {
  if (mono != MonoCard::None) machine_.mapMemory(kMonoBase, kWindowSize, &monoWindow_);
  machine_.mapMemory(kColourBase, kWindowSize, upperWindow());
  if (mda_) machine_.mapPorts(vp::kMonoFirst, vp::kMonoLast, &*mda_);
  if (hercules_) machine_.mapPorts(vp::kMonoFirst, vp::kMonoLast, &*hercules_);
  if (cga_) machine_.mapPorts(vp::kColourFirst, vp::kColourLast, &*cga_);
  if (ega_) {
    machine_.mapMemory(EgaPlanes::kBase, EgaPlanes::kPlaneSize, &ega_->planes());
    machine_.mapPorts(vp::kEgaFirst, vp::kEgaLast, &*ega_);
    bool monoDisplay = ega_->onMonoDisplay();
    machine_.mapPorts(monoDisplay ? vp::kMonoFirst : vp::kColourFirst, monoDisplay ? vp::kMonoLast : vp::kColourLast,
                      &*ega_);
  }
}

MemoryDevice* VideoHardware::upperWindow() {
  if (colour != ColourCard::None) return &colourWindow_;
  if (hercules_) return &hercules_->upperWindow();
  return &openBus_;
}

CrtcView VideoHardware::crtcView(bool monoDisplay) const {
  if (ega_ && egaDrives(monoDisplay)) return ega_->view().crtc;
  if (monoDisplay) {
    if (mda_) return mda_->view().crtc;
    if (hercules_) return hercules_->view().crtc;
    return CrtcView{};
  }
  return cga_ ? cga_->view().crtc : CrtcView{};
}

}  // namespace pc
