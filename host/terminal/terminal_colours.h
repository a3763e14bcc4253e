// The colours a terminal can show, and the nearest of them to a PC colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host::terminal {

enum class ColourDepth {
  Direct,   // 24-bit: the PC's colours as they are
  Indexed,  // xterm's 256: the nearest of its colour cube and grey ramp
  Basic,    // 8 colours (and bold for the bright ones)
};

// What COLORTERM says ("truecolor", "24bit": 24-bit colour) together with
// the count of colours the terminal's description gives.
ColourDepth colourDepthOf(std::optional<std::string_view> colorterm, int terminalColours);

// The xterm colour 16..255 nearest to 0xRRGGBB (the cube's six levels and
// the 24 greys; 0..15 are left out, every terminal themes them its own way).
int nearestOf256(uint32_t rgb);
// The colour 0..7 nearest to 0xRRGGBB, by the eight ANSI colours.
int nearestOf8(uint32_t rgb);
// xterm's colour `index` (16..255) as 0xRRGGBB.
uint32_t rgbOf256(int index);

// A colour as the terminal takes it at `depth`: 0xRRGGBB, or an index.
int terminalColour(uint32_t rgb, ColourDepth depth);

}  // namespace host::terminal
