// The Colour Graphics Adapter as a port device: its CRT controller, mode
// control, colour select and status at 3D0h-3DFh. Its 16 KB of memory is
// the board's (VideoHardware).
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/video/crtc.h"

namespace pc {

// Mode control (3D8h) bits, as a CGA and the BIOS data byte 0040:0065 have them.
namespace cga_mode {
inline constexpr uint8_t kEightyColumns = 0x01;
inline constexpr uint8_t kGraphics = 0x02;
inline constexpr uint8_t kColourBurstOff = 0x04;
inline constexpr uint8_t kVideoEnabled = 0x08;
inline constexpr uint8_t kHighResolution = 0x10;  // 640 x 200, two colours
inline constexpr uint8_t kBlink = 0x20;
}  // namespace cga_mode

// The CGA's two colour registers as the picture takes them; an EGA shows
// the CGA's graphics modes with the same pair.
struct CgaColours {
  uint8_t modeControl = 0x29;
  uint8_t colourSelect = 0x30;

  bool graphics() const { return modeControl & cga_mode::kGraphics; }
  bool eightyColumns() const { return modeControl & cga_mode::kEightyColumns; }
  bool blink() const { return modeControl & cga_mode::kBlink; }
};

class CgaCard : public PortDevice {
 public:
  explicit CgaCard(const Machine& clock) : clock_(clock) {}

  struct View {
    CrtcView crtc;
    CgaColours colours;
  };

  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;
  PortHandler handlerFor(uint16_t port) override;
  View view() const { return View{crtc_.view(), colours_}; }

 private:
  const Machine& clock_;
  Crtc crtc_;
  CgaColours colours_;  // 3D8h and 3D9h, write-only
};

}  // namespace pc
