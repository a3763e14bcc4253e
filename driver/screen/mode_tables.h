// The per-mode tables of screen access, indexed by mode number 0..12h:
// geometry, and which pixel and cell routines a mode has.
#pragma once

#include <array>
#include <cstdint>

namespace dumpo {

inline constexpr uint8_t kModeCount = 0x13;

struct ModeGeometry {
  uint8_t rows;
  uint16_t cellWidth;
  uint16_t cellHeight;
};

// Text rows and character cell of each mode; EGA graphics modes take rows
// and cell height from the BIOS instead.
inline constexpr std::array<ModeGeometry, kModeCount> kModeGeometryTable{{
    {25, 8, 8}, {25, 8, 8}, {25, 8, 8}, {25, 8, 8}, {25, 8, 8}, {25, 8, 8}, {25, 8, 8},  // 0..6
    {25, 9, 14},                                                                        // 7
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},                              // 8..0Ch
    {25, 8, 8}, {25, 8, 8},                                                             // 0Dh, 0Eh
    {25, 8, 14}, {25, 8, 14},                                                           // 0Fh, 10h
    {25, 9, 14}, {25, 9, 14},                                                           // 11h, 12h
}};

// Pixel routine pairs, as kept in the data segment (dv::pixelPair).
enum PixelPair : uint8_t {
  kNoPixels = 0,
  kCga2Bit = 1,   // modes 4, 5
  kCga1Bit = 2,   // mode 6
  kEga0D = 3,     // 4 planes, 40 bytes a line, 8 KB pages
  kEga0E = 4,     // 4 planes, 80 bytes a line, 16 KB pages
  kEga0F = 5,     // planes 1 and 0, 80 bytes a line, 32 KB pages
  kEga10 = 6,     // 4 planes, 80 bytes a line, 32 KB pages
  kHercules = 7,  // four interleaved banks, two pages
  kBiosPixels = 8,
};
// Set in the current pair when x and y are exchanged before the real pair.
inline constexpr uint8_t kTransposedPair = 0x80;

// Character-cell routine pairs (dv::cellPair). Reading is always through
// the BIOS; graphics screens are written by the glyph painter.
enum CellPair : uint8_t {
  kNoCells = 0,
  kBiosCells = 1,
  kGlyphs8x8 = 2,
  kGlyphs8x14 = 3,
};

// The direct routines of each mode.
inline constexpr std::array<PixelPair, kModeCount> kDirectPixelTable{{
    kNoPixels, kNoPixels, kNoPixels, kNoPixels,  // 0..3
    kCga2Bit, kCga2Bit, kCga1Bit,                // 4..6
    kNoPixels,                                   // 7
    kNoPixels, kNoPixels, kNoPixels, kNoPixels, kNoPixels,
    kEga0D, kEga0E, kEga0F, kEga10,
    kHercules, kHercules,
}};

inline constexpr std::array<CellPair, kModeCount> kDirectCellTable{{
    kBiosCells, kBiosCells, kBiosCells, kBiosCells,   // 0..3
    kGlyphs8x8, kGlyphs8x8, kGlyphs8x8,               // 4..6
    kBiosCells,                                       // 7
    kNoCells, kNoCells, kNoCells, kNoCells, kNoCells,  // 8..0Ch
    kGlyphs8x8, kGlyphs8x8,                           // 0Dh, 0Eh
    kGlyphs8x14, kGlyphs8x14,                         // 0Fh, 10h
    kGlyphs8x14, kGlyphs8x14,                         // 11h, 12h
}};

constexpr bool isHerculesGraphicsMode(uint8_t mode) { return mode == 0x11 || mode == 0x12; }
constexpr bool isEgaGraphicsMode(uint8_t mode) { return mode >= 0x0D && mode <= 0x10; }

}  // namespace dumpo
