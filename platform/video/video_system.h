// The display adapters of the simulated PC and the video BIOS (interrupt
// 10h): MDA, Hercules and Hercules-Plus, CGA and EGA, their video memory,
// CRT controllers and registers, and what the display shows.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pc {

enum class AdapterKind { Mda, Hgc, HgcPlus, Cga, EgaMono, EgaColour, Ega64 };

// The cards that drive the monochrome display (memory at B0000h, ports
// 3Bxh); the others drive the colour one.
inline bool isMonochrome(AdapterKind kind) {
  return kind == AdapterKind::Mda || kind == AdapterKind::Hgc || kind == AdapterKind::HgcPlus ||
         kind == AdapterKind::EgaMono;
}

struct VideoConfig {
  // In order of naming; the first is the active display at power-on.
  std::vector<AdapterKind> adapters;
  int egaMemoryKb = 256;         // 64, 128 or 256
  bool egaBiosSaveArea = false;  // the EGA BIOS's save table has a dynamic save area
};

struct DisplayImage;
struct DisplayPhase;

// The picture a graphics screen takes (load-image): its size in dots, and
// how a message names what is shown ("mode 4", "Hercules graphics").
struct ImageFormat {
  std::string modeName;
  int width = 0;
  int height = 0;
};

class VideoSystem {
 public:
  VideoSystem(Machine& machine, VideoConfig config);
  ~VideoSystem();

  // Maps memory and ports, installs interrupt 10h (and 1Dh/1Fh/43h
  // tables), fills the video part of the BIOS data area and the equipment
  // word's display bits, and sets the start mode of the active display.
  void powerOn();

  // ---- session-script commands -----------------------------------------
  void setActiveDisplay(bool monochrome);             // display mono|color
  void setHercules(bool graphics, int page);          // hercules graphics|text [page]
  std::vector<std::string> screenLines();             // active text page, 25 lines, UTF-8
  // What the display shows, as save-screen draws it (the host writes the
  // PNG), or in a live view's blink phase.
  DisplayImage displayImage();
  DisplayImage displayImage(DisplayPhase phase);
  // The 0xRRGGBB of the 16 colours a text attribute names on the colour
  // display, through an EGA's palette registers as they stand.
  std::array<uint32_t, 16> colourTextColours() const;
  // The picture the active display's graphics take; nothing in a text mode.
  std::optional<ImageFormat> imageFormat();
  // The mode numbers the video BIOS of this set-up takes.
  std::vector<uint8_t> knownModes();
  // A picture of exactly imageFormat()'s size: each pixel becomes the
  // nearest colour of the mode's palette. Throws std::runtime_error in a
  // text mode or for another size.
  void loadImage(const DisplayImage& image);

  // Equipment-word bits 4-5 for the power-on display.
  uint16_t equipmentDisplayBits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
