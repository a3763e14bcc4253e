// The cards of the monochrome display as port devices: the MDA, and the
// Hercules Graphics Card with its Plus variant. Their memory is the
// board's (VideoHardware); the card holds the registers behind 3B0h-3BFh.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "platform/video/crtc.h"
#include "platform/video/text_ram.h"

namespace pc {

class MdaCard : public PortDevice {
 public:
  // What the display shows, as the registers say.
  struct View {
    CrtcView crtc;
    bool videoEnabled = false;  // mode control bit 3
    bool blink = false;         // bit 5: attribute bit 7 blinks
  };

  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;
  View view() const;

 private:
  Crtc crtc_;
  uint8_t modeControl_ = 0;  // 3B8h, write-only
};

enum class HerculesModel : uint8_t { Hgc, HgcPlus };

class HerculesCard : public PortDevice {
 public:
  // `memory` is the card's 64 KB; the clock drives the status port.
  HerculesCard(const Machine& clock, HerculesModel model, uint8_t* memory);

  struct View {
    CrtcView crtc;
    bool graphics = false;     // 720 x 348 dots
    bool secondPage = false;   // the page at 8000h is shown
    bool videoEnabled = false;
    bool upperHalfOn = false;  // the configuration lets the second 32 KB answer at B8000h
  };

  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;
  View view() const;
  // The second 32 KB at B8000h-BFFFFh: open bus until the configuration
  // switch turns it on.
  MemoryDevice& upperWindow() { return upperWindow_; }

 private:
  static constexpr uint8_t kGraphics = 0x02, kVideoEnabled = 0x08, kSecondPage = 0x80;
  static constexpr uint8_t kAllowGraphics = 0x01, kUpperHalf = 0x02;

  class UpperWindow : public MemoryDevice {
   public:
    UpperWindow(const HerculesCard& card, uint8_t* memory) : card_(card), ram_(memory, 0xB0000, 0xFFFF) {}
    uint8_t read(uint32_t address) override { return on() ? ram_.read(address) : 0xFF; }
    void write(uint32_t address, uint8_t value) override {
      if (on()) ram_.write(address, value);
    }

   private:
    bool on() const { return card_.config_ & kUpperHalf; }
    const HerculesCard& card_;
    TextRam ram_;
  };

  uint8_t status() const;
  void writeModeControl(uint8_t value);

  const Machine& clock_;
  HerculesModel model_;
  Crtc crtc_;
  uint8_t modeControl_ = 0x20;  // 3B8h: bit 1 graphics, bit 3 video on, bit 7 page 1
  uint8_t config_ = 0;          // 3BFh: bit 0 graphics allowed, bit 1 upper 32 KB on
  UpperWindow upperWindow_;
};

}  // namespace pc
