#include "platform/video/cga_card.h"

#include "platform/guest/video_ports.h"
#include "platform/video/display_timing.h"

namespace pc {

namespace vp = video_ports;

uint8_t CgaCard::in(uint16_t port) {
  if (isCrtcIndexPort(port)) return crtc_.readIndex();
  if (isCrtcDataPort(port)) return crtc_.readData();
  if (port == vp::kColourStatus) return colourDisplayStatus(clock_.now());
  return 0xFF;
}

void CgaCard::out(uint16_t port, uint8_t value) {
  if (isCrtcIndexPort(port)) {
    crtc_.writeIndex(value);
  } else if (isCrtcDataPort(port)) {
    crtc_.writeData(value);
  } else if (port == vp::kColourModeControl) {
    colours_.modeControl = value;
  } else if (port == vp::kColourSelect) {
    colours_.colourSelect = value;
  }
}

namespace {

CgaCard& card(void* device) { return *static_cast<CgaCard*>(device); }
uint8_t cardIn(void* device, uint16_t port) { return card(device).in(port); }

}  // namespace

// The CRT controller's ports are written four times for each cursor the
// BIOS sets: they go straight to the controller.
PortHandler CgaCard::handlerFor(uint16_t port) {
  if (isCrtcIndexPort(port)) {
    return PortHandler{&cardIn, [](void* c, uint16_t, uint8_t v) { card(c).crtc_.writeIndex(v); }, this};
  }
  if (isCrtcDataPort(port)) {
    return PortHandler{&cardIn, [](void* c, uint16_t, uint8_t v) { card(c).crtc_.writeData(v); }, this};
  }
  return {};
}

}  // namespace pc
