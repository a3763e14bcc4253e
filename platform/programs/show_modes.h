// The graphics modes SHOW draws in: their size, how their video memory is
// laid out and which colours they show after the BIOS has set them, and
// the mode SHOW takes when the user names none.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/guest/bios_calls.h"

namespace pc::programs {

enum class PictureLayout : uint8_t {
  Cga2Bit,  // B800h: 4 dots a byte, even rows in the first 8 KB, odd rows in the second
  Cga1Bit,  // B800h: 8 dots a byte, the same two banks
  Planar,   // A000h: EGA planes, 8 dots a byte in each, bit n of a colour in plane n
};

enum class ModeColours : uint8_t {
  Cga,         // the colours the CGA mode and colour select registers give
  Sixteen,     // the sixteen colours of the EGA's default palette
  Monochrome,  // mode 0Fh: off, normal, normal, bright
};

struct PictureMode {
  uint8_t mode;
  uint16_t width;
  uint16_t height;
  PictureLayout layout;
  ModeColours colours;
};

// The mode's entry; nothing for a text mode or a mode SHOW does not know.
const PictureMode* pictureMode(uint8_t mode);

enum class DisplayKind : uint8_t { None, Cga, EgaColour, EgaEnhanced, EgaMono };

// What drives the active display, as the video BIOS answers: the current
// mode (function 0Fh) says mono or colour, the EGA BIOS (function 12h,
// BL = 10h) says whether an EGA drives it and on what display.
DisplayKind activeDisplay(const guest::BiosCaller& bios);

// The highest-resolution colour graphics mode of the display (0Fh on an
// EGA with a monochrome display); nothing when it has no graphics mode.
std::optional<uint8_t> bestGraphicsMode(DisplayKind display);

// The colours of the mode's numbers just after the BIOS has set it.
std::vector<uint32_t> modeColours(Machine& m, const PictureMode& mode);

}  // namespace pc::programs
