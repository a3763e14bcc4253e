// The routines of the 9-pin build by mode and size.
#include <array>

#include "driver/render/render.h"
#include "driver/render/routine9.h"

namespace dumpo {

namespace {

using B = ColourMapBuilder;

constexpr GraphicRoutine9 r(uint16_t w, uint16_t h, int8_t dir, uint8_t m, uint8_t dC, uint8_t dR, bool inter,
                            uint16_t n, uint8_t centring, bool colours, B gray, B colour) {
  return GraphicRoutine9{w, h, dir, m, dC, dR, inter, n, centring, colours, gray, colour};
}

constexpr std::array<GraphicRoutine9, 21> kRoutines{{
    // 1..3: modes 4, 5
    r(320, 200, 1, 4, 2, 2, false, 640, 0, true, B::Cga4Gray, B::Cga4Colour),
    r(320, 200, 1, 6, 2, 2, false, 640, 0, true, B::Cga4Gray, B::Cga4Colour),
    r(320, 200, -1, 0, 2, 2, false, 400, 80, true, B::Cga4Gray, B::Cga4Colour),
    // 4..6: mode 0Dh
    r(320, 200, 1, 4, 2, 2, false, 640, 0, true, B::Ega16Gray, B::Ega16Colour),
    r(320, 200, 1, 6, 2, 2, false, 640, 0, true, B::Ega16Gray, B::Ega16Colour),
    r(320, 200, -1, 0, 2, 2, false, 400, 80, true, B::Ega16Gray, B::Ega16Colour),
    // 7..9: mode 6
    r(640, 200, 1, 4, 1, 2, false, 640, 0, true, B::Cga2Gray, B::Cga2Colour),
    r(640, 200, 1, 6, 1, 2, false, 640, 0, true, B::Cga2Gray, B::Cga2Colour),
    r(640, 200, -1, 0, 2, 1, false, 400, 80, true, B::Cga2Gray, B::Cga2Colour),
    // 10..12: mode 0Eh, interleaved
    r(640, 200, 1, 4, 1, 2, true, 640, 0, true, B::Ega16Gray, B::Ega16Colour),
    r(640, 200, 1, 6, 1, 2, true, 640, 0, true, B::Ega16Gray, B::Ega16Colour),
    r(640, 200, -1, 0, 2, 1, true, 400, 80, true, B::Ega16Gray, B::Ega16Colour),
    // 13..16: mode 0Fh
    r(640, 350, 1, 4, 1, 1, false, 640, 0, false, B::EgaMono, B::EgaMono),
    r(640, 350, 1, 6, 1, 1, false, 640, 0, false, B::EgaMono, B::EgaMono),
    r(640, 350, -1, 6, 2, 1, false, 700, 80, false, B::EgaMono, B::EgaMono),
    r(640, 350, -1, 0, 1, 1, false, 350, 80, false, B::EgaMono, B::EgaMono),
    // 17..18: mode 10h, interleaved
    r(640, 350, -1, 6, 2, 1, true, 700, 80, true, B::Ega16Gray, B::Ega16Colour),
    r(640, 350, -1, 1, 2, 1, true, 700, 80, true, B::Ega16Gray, B::Ega16Colour),
    // 19..21: modes 11h, 12h
    r(720, 348, 1, 6, 1, 1, false, 720, 0, false, B::Hercules, B::Hercules),
    r(720, 348, 1, 1, 1, 1, false, 720, 0, false, B::Hercules, B::Hercules),
    r(720, 348, -1, 6, 2, 1, false, 696, 90, false, B::Hercules, B::Hercules),
}};

// First routine number of each mode's sizes and how many sizes it has.
struct ModeRoutines {
  uint8_t first;
  uint8_t sizes;
};

constexpr ModeRoutines modeRoutines(uint8_t mode) {
  switch (mode) {
    case 0x04:
    case 0x05: return {1, 3};
    case 0x0D: return {4, 3};
    case 0x06: return {7, 3};
    case 0x0E: return {10, 3};
    case 0x0F: return {13, 4};
    case 0x10: return {17, 2};
    case 0x11:
    case 0x12: return {19, 3};
    default: return {0, 0};
  }
}

}  // namespace

uint8_t routineCount9() { return uint8_t(kRoutines.size()); }

const GraphicRoutine9* graphicRoutine9(uint8_t routine) {
  if (routine == 0 || routine > kRoutines.size()) return nullptr;
  return &kRoutines[routine - 1];
}

uint8_t routineNumber9(uint8_t mode, uint8_t size) {
  if (mode >= 0x08 && mode <= 0x0C) return kRoutineReturn;
  ModeRoutines m = modeRoutines(mode);
  if (size >= m.sizes) return kRoutineNotPossible;
  return uint8_t(m.first + size);
}

}  // namespace dumpo
