// The display adapters of one PC as hardware: the card on the monochrome
// display (MDA, Hercules, Hercules-Plus or an EGA), the card on the colour
// display (CGA or an EGA), their memory and their I/O ports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/machine.h"
#include "platform/video/crtc.h"
#include "platform/video/ega_planes.h"
#include "platform/video/text_ram.h"
#include "platform/video/video_system.h"

namespace pc {

// Hercules status port timing: bit 7 is clear during vertical retrace and
// set while the picture is drawn. The drawing phase is 21 times the
// retrace phase in text mode and one 51st shorter in graphics, so that
// counts of 1-microsecond port reads stay well below 32768.
constexpr VirtualTime kHerculesRetrace = 1000 * kMicrosecond;
constexpr VirtualTime kHerculesTextDisplay = 21000 * kMicrosecond;
constexpr VirtualTime kHerculesGraphicsDisplay = kHerculesTextDisplay - kHerculesTextDisplay / 51;

// Colour display status (3DAh): 60 frames a second with a vertical
// retrace of 1.25 ms, and a horizontal retrace in every 64 us line.
constexpr VirtualTime kColorFrame = 16667 * kMicrosecond;
constexpr VirtualTime kColorRetrace = 1250 * kMicrosecond;
constexpr VirtualTime kColorLine = 64 * kMicrosecond;
constexpr VirtualTime kColorLineRetrace = 10 * kMicrosecond;

// Where pixel row `y` starts in a Hercules graphics page: four banks of
// 8 KB take the rows in turn, 90 bytes (720 dots) a row.
constexpr uint32_t herculesRowOffset(uint32_t y) { return 0x2000u * (y & 3u) + 90u * (y >> 2); }

enum class MonoCard { None, Mda, Hgc, HgcPlus, Ega };
enum class ColorCard { None, Cga, Ega };

struct EgaState {
  AdapterKind kind = AdapterKind::EgaColor;
  int memoryKb = 256;
  uint8_t switches = 0x08;
  uint8_t shownMode = 3;                 // the mode the BIOS programmed
  std::array<uint8_t, 0x15> attr{};      // attribute controller: palette 0-15, 10h mode, 11h overscan
  uint8_t attrIndex = 0;
  bool attrExpectsIndex = true;          // the 3C0h flip-flop
  EgaPlanes planes;

  // On the enhanced (350-line) display the text modes and mode 10h run
  // with the 64-colour palette; every other mode uses 16 colours.
  bool sixtyFourColours(uint8_t mode) const { return kind == AdapterKind::Ega64 && (mode <= 3 || mode == 0x10); }
};

class VideoHardware : public PortDevice {
 public:
  VideoHardware(Machine& machine, const VideoConfig& config);
  VideoHardware(const VideoHardware&) = delete;
  VideoHardware& operator=(const VideoHardware&) = delete;

  // Maps memory windows and ports into the machine.
  void attach();

  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;

  // ---- what is installed ------------------------------------------------
  MonoCard mono = MonoCard::None;
  ColorCard color = ColorCard::None;
  std::optional<EgaState> ega;
  bool isEgaMono() const { return mono == MonoCard::Ega; }
  bool hercules() const { return mono == MonoCard::Hgc || mono == MonoCard::HgcPlus; }
  // True when the EGA is the card on the monochrome (or the colour) display.
  bool egaDrives(bool monoDisplay) const { return monoDisplay ? isEgaMono() : color == ColorCard::Ega; }

  // ---- monochrome card --------------------------------------------------
  std::array<uint8_t, 0x10000> monoRam{};  // MDA uses 4 KB, Hercules 64 KB, EGA text 32 KB
  // The text window wraps where the card's memory ends (MDA 4 KB, else 32 KB).
  uint32_t monoTextMask() const { return mono == MonoCard::Mda ? 0x0FFF : 0x7FFF; }
  Crtc monoCrtc;
  uint8_t herculesMode = 0x20;    // 3B8h: bit 1 graphics, bit 3 video on, bit 7 page 1
  uint8_t herculesConfig = 0;     // 3BFh: bit 0 graphics allowed, bit 1 upper 32 KB on

  // ---- colour card ------------------------------------------------------
  std::array<uint8_t, 0x8000> colorRam{};  // CGA uses 16 KB, EGA 32 KB at B8000h
  uint32_t colorTextMask() const { return color == ColorCard::Cga ? 0x3FFF : 0x7FFF; }
  Crtc colorCrtc;
  uint8_t cgaMode = 0x29;     // 3D8h
  uint8_t cgaColor = 0x30;    // 3D9h

  // The memory window B8000h-BFFFFh follows the Hercules configuration.
  void updateUpperWindow();

 private:
  uint8_t monoStatus();
  uint8_t colorStatus();
  void attributeWrite(uint8_t value);

  Machine& machine_;
  TextRam monoWindow_;
  TextRam herculesUpper_;
  TextRam colorWindow_;
  OpenBus openBus_;
};

}  // namespace pc
