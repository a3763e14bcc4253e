// The parameter blocks of DUMPO24H and DUMPO24L. The 24L build leaves out
// or replaces the blocks whose band line needs more than its 2400 bytes.
#include <array>

#include "driver/render/graphic_params.h"

namespace dumpo {

namespace {

using B = ColourMapBuilder;

constexpr GraphicParams block(uint16_t w, uint16_t h, int16_t dir, uint8_t colours, uint8_t m, uint16_t dC,
                              uint16_t cR, uint16_t runA, uint16_t extraA, uint16_t runB, uint16_t extraB,
                              uint16_t dR, uint16_t copies, uint16_t copyGap, uint16_t rowGap, B gray, B colour) {
  return GraphicParams{w,    h,      dir,  colours, m,      dC,      cR,     runA, extraA,
                       runB, extraB, dR,   copies,  copyGap, rowGap, 1,      gray, colour};
}

constexpr GraphicParams withMaps(GraphicParams p, B gray, B colour) {
  p.grayMap = gray;
  p.colourMap = colour;
  return p;
}

using Sizes = std::array<GraphicParams, 4>;

// CGA 320 x 200 in four colours.
constexpr Sizes kCga4{{
    block(320, 200, 1, 1, 4, 2, 1, 1, 0, 0, 0, 2, 1, 0, 0, B::Cga4Gray, B::Cga4Colour),
    block(320, 200, 1, 1, 33, 2, 1, 8, 0, 1, 1, 4, 1, 0, 0, B::Cga4Gray, B::Cga4Colour),
    block(320, 200, -1, 1, 33, 2, 2, 4, 0, 1, 1, 2, 2, 1, 1, B::Cga4Gray, B::Cga4Colour),
    block(320, 200, -1, 1, 39, 2, 2, 4, 0, 1, 1, 4, 1, 0, 0, B::Cga4Gray, B::Cga4Colour),
}};

// CGA 640 x 200 in two colours.
constexpr Sizes kCga2{{
    block(640, 200, 1, 1, 4, 1, 1, 1, 0, 0, 0, 2, 1, 0, 0, B::Cga2Gray, B::Cga2Colour),
    block(640, 200, 1, 1, 33, 1, 1, 8, 0, 1, 1, 4, 1, 0, 0, B::Cga2Gray, B::Cga2Colour),
    block(640, 200, -1, 1, 33, 2, 2, 4, 0, 1, 1, 2, 1, 1, 1, B::Cga2Gray, B::Cga2Colour),
    block(640, 200, -1, 1, 39, 2, 2, 4, 0, 1, 1, 2, 1, 0, 0, B::Cga2Gray, B::Cga2Colour),
}};

constexpr Sizes kEga0D{{
    withMaps(kCga4[0], B::Ega16Gray, B::Ega16Colour),
    withMaps(kCga4[1], B::Ega16Gray, B::Ega16Colour),
    withMaps(kCga4[2], B::Ega16Gray, B::Ega16Colour),
    withMaps(kCga4[3], B::Ega16Gray, B::Ega16Colour),
}};

constexpr Sizes kEga0E{{
    block(640, 200, 1, 1, 39, 2, 1, 7, 0, 1, 1, 2, 2, 1, 1, B::Ega16Gray, B::Ega16Colour),
    withMaps(kCga2[1], B::Ega16Gray, B::Ega16Colour),
    withMaps(kCga2[2], B::Ega16Gray, B::Ega16Colour),
    withMaps(kCga2[3], B::Ega16Gray, B::Ega16Colour),
}};

constexpr Sizes kEgaMono0F{{
    block(640, 350, 1, 0, 39, 2, 1, 10, 0, 1, 1, 2, 1, 0, 1, B::EgaMono, B::EgaMono),
    block(640, 350, 1, 0, 33, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, B::EgaMono, B::EgaMono),
    block(640, 350, -1, 0, 38, 2, 1, 1, 0, 0, 0, 2, 1, 0, 1, B::EgaMono, B::EgaMono),
    block(640, 350, -1, 0, 39, 2, 1, 5, 0, 3, 1, 2, 1, 0, 0, B::EgaMono, B::EgaMono),
}};

constexpr GraphicParams kEgaMono0FSmall =
    block(640, 350, 1, 0, 4, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, B::EgaMono, B::EgaMono);

constexpr Sizes kEga10{{
    block(640, 350, 1, 1, 39, 2, 1, 10, 0, 1, 1, 2, 1, 0, 1, B::Ega16Gray, B::Ega16Colour),
    block(640, 350, -1, 1, 38, 2, 1, 1, 0, 0, 0, 2, 1, 0, 1, B::Ega16Gray, B::Ega16Colour),
    block(640, 350, -1, 1, 39, 2, 1, 33, 1, 2, 2, 2, 1, 0, 1, B::Ega16Gray, B::Ega16Colour),
    block(640, 350, -1, 1, 39, 2, 1, 5, 0, 3, 1, 2, 1, 0, 0, B::Ega16Gray, B::Ega16Colour),
}};

constexpr Sizes kHercules{{
    block(720, 348, 1, 0, 6, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, B::Hercules, B::Hercules),
    block(720, 348, 1, 0, 39, 1, 1, 1, 0, 14, 1, 1, 1, 0, 2, B::Hercules, B::Hercules),
    block(720, 348, 1, 0, 39, 1, 1, 5, 0, 2, 1, 1, 1, 0, 1, B::Hercules, B::Hercules),
    block(720, 348, -1, 0, 39, 1, 1, 9, 2, 1, 3, 1, 1, 0, 1, B::Hercules, B::Hercules),
}};

// The four size entries of a mode in one build; nullptr = no such size.
using SizeRow = std::array<const GraphicParams*, 4>;

SizeRow sizesOf(const Sizes& s) { return {&s[0], &s[1], &s[2], &s[3]}; }

SizeRow row24H(uint8_t mode) {
  switch (mode) {
    case 0x04:
    case 0x05: return sizesOf(kCga4);
    case 0x06: return sizesOf(kCga2);
    case 0x0D: return sizesOf(kEga0D);
    case 0x0E: return sizesOf(kEga0E);
    case 0x0F: return sizesOf(kEgaMono0F);
    case 0x10: return sizesOf(kEga10);
    case 0x11:
    case 0x12: return sizesOf(kHercules);
    default: return {};
  }
}

SizeRow row24L(uint8_t mode) {
  switch (mode) {
    case 0x0E: return {&kEga0E[1], &kEga0E[2], &kEga0E[3], nullptr};
    case 0x0F: return {&kEgaMono0FSmall, &kEgaMono0F[1], &kEgaMono0F[2], &kEgaMono0F[3]};
    case 0x10: return {&kEga10[1], &kEga10[2], &kEga10[3], nullptr};
    default: return row24H(mode);
  }
}

}  // namespace

const GraphicParams* graphicBlock(BuildKind kind, uint8_t mode, uint8_t size) {
  if (size > 3) return nullptr;
  switch (kind) {
    case BuildKind::Pins24High: return row24H(mode)[size];
    case BuildKind::Pins24Low: return row24L(mode)[size];
    case BuildKind::Pins9: break;
  }
  return nullptr;
}

}  // namespace dumpo
