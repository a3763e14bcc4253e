// The Enhanced Graphics Adapter as a port device: attribute controller,
// misc output, sequencer and graphics controller at 3C0h-3CFh, and its CRT
// controller and status at the range of the display it drives (3B0h-3BFh
// or 3D0h-3DFh). Its planes and latches are the memory side (EgaPlanes);
// its text and CGA-compatible buffers are the board's memory.
#pragma once

#include <array>
#include <cstdint>

#include "platform/guest/video_ports.h"
#include "platform/machine.h"
#include "platform/video/cga_card.h"
#include "platform/video/crtc.h"
#include "platform/video/ega_planes.h"
#include "platform/video/video_system.h"

namespace pc {

class EgaCard : public PortDevice {
 public:
  // `kind` says which display the card drives and whether it is the
  // enhanced (350-line, 64-colour) one.
  EgaCard(const Machine& clock, AdapterKind kind, int memoryKb);

  // ---- what the card is: its switches and memory, not its registers ----
  AdapterKind kind() const { return kind_; }
  bool onMonoDisplay() const { return kind_ == AdapterKind::EgaMono; }
  int memoryKb() const { return memoryKb_; }
  uint8_t switches() const { return switches_; }

  // What the display shows, as the registers say.
  struct View {
    CrtcView crtc;
    bool graphics = false;  // graphics controller miscellaneous bit 0
    bool planar = false;    // memory at A0000h; else the CGA-compatible buffer at B8000h
    int width = 640;        // dots of a line: 320 with the dot clock halved
    int lines = 200;
    int columns = 80;       // text
    int cellHeight = 8;     // text
    bool sixtyFourColours = false;  // the enhanced display at 350 lines
    bool blink = false;             // attribute bit 7 blinks
    std::array<uint8_t, attribute_regs::kPaletteCount> palette{};
    CgaColours cgaColours;            // what the CGA-compatible modes are shown in
    uint8_t miscOutput = 0;
  };

  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;
  // The sequencer's and graphics controller's index and data ports go
  // straight to their register: a program reading pixels through the
  // planes writes them eight times a pixel.
  PortHandler handlerFor(uint16_t port) override;
  View view() const;

  // The display memory at A0000h.
  EgaPlanes& planes() { return planes_; }
  const EgaPlanes& planes() const { return planes_; }

 private:
  bool isDisplayPort(uint16_t port) const { return (port & 0xFFF0) == displayBase(); }
  uint16_t displayBase() const { return onMonoDisplay() ? video_ports::kMonoFirst : video_ports::kColourFirst; }
  uint8_t displayIn(uint16_t port);
  void displayOut(uint16_t port, uint8_t value);
  void attributeWrite(uint8_t value);

  const Machine& clock_;
  AdapterKind kind_;
  int memoryKb_;
  uint8_t switches_;

  Crtc crtc_;
  // The attribute controller: one port takes index and data in turn; a
  // read of the status port sets it back to expect an index.
  std::array<uint8_t, attribute_regs::kCount> attr_{};
  uint8_t attrIndex_ = 0;
  bool attrExpectsIndex_ = true;
  uint8_t miscOutput_ = 0;
  uint8_t sequencerIndex_ = 0;
  uint8_t graphicsIndex_ = 0;
  // The EGA shows modes 4-6 as a CGA would: it takes the CGA's mode
  // control and colour select (3D8h/3D9h) on the colour display.
  CgaColours cgaColours_;
  EgaPlanes planes_;
};

}  // namespace pc
