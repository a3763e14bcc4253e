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

}  // namespace pc
