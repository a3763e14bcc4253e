#include "platform/video/mono_cards.h"

#include "platform/guest/video_ports.h"
#include "platform/video/display_timing.h"

namespace pc {

namespace vp = video_ports;

// ---- MDA ----------------------------------------------------------------------

uint8_t MdaCard::in(uint16_t port) {
  if (isCrtcIndexPort(port)) return crtc_.readIndex();
  if (isCrtcDataPort(port)) return crtc_.readData();
  if (port == vp::kMonoStatus) return kSteadyMonoStatus;
  return 0xFF;
}

void MdaCard::out(uint16_t port, uint8_t value) {
  if (isCrtcIndexPort(port)) {
    crtc_.writeIndex(value);
  } else if (isCrtcDataPort(port)) {
    crtc_.writeData(value);
  } else if (port == vp::kMonoModeControl) {
    modeControl_ = value;
  }
}

MdaCard::View MdaCard::view() const {
  return View{crtc_.view(), (modeControl_ & 0x08) != 0, (modeControl_ & 0x20) != 0};
}

// ---- Hercules -------------------------------------------------------------------

HerculesCard::HerculesCard(const Machine& clock, HerculesModel model, uint8_t* memory)
    : clock_(clock), model_(model), upperWindow_(*this, memory) {}

uint8_t HerculesCard::in(uint16_t port) {
  if (isCrtcIndexPort(port)) return crtc_.readIndex();
  if (isCrtcDataPort(port)) return crtc_.readData();
  if (port == vp::kMonoStatus) return status();
  return 0xFF;
}

void HerculesCard::out(uint16_t port, uint8_t value) {
  if (isCrtcIndexPort(port)) {
    crtc_.writeIndex(value);
  } else if (isCrtcDataPort(port)) {
    crtc_.writeData(value);
  } else if (port == vp::kMonoModeControl) {
    writeModeControl(value);
  } else if (port == vp::kHerculesConfig) {
    config_ = uint8_t(value & (kAllowGraphics | kUpperHalf));
  }
}

// Graphics and page 1 only take effect when the configuration allows them.
void HerculesCard::writeModeControl(uint8_t value) {
  uint8_t allowed = uint8_t(((config_ & kAllowGraphics) ? kGraphics : 0) | ((config_ & kUpperHalf) ? kSecondPage : 0));
  modeControl_ = uint8_t((value & ~(kGraphics | kSecondPage)) | (value & allowed));
}

// Bits 4-6 identify the card: 000 Hercules, 001 Hercules-Plus; bit 7 is
// clear in the vertical retrace.
uint8_t HerculesCard::status() const {
  uint8_t id = model_ == HerculesModel::HgcPlus ? 0x10 : 0x00;
  VirtualTime display = (modeControl_ & kGraphics) ? kHerculesGraphicsDisplay : kHerculesTextDisplay;
  VirtualTime phase = clock_.now() % (kHerculesRetrace + display);
  return uint8_t(id | (phase >= kHerculesRetrace ? 0x80 : 0x00));
}

HerculesCard::View HerculesCard::view() const {
  return View{crtc_.view(), (modeControl_ & kGraphics) != 0, (modeControl_ & kSecondPage) != 0,
              (modeControl_ & kVideoEnabled) != 0, (config_ & kUpperHalf) != 0};
}

}  // namespace pc
