// Placeholder bodies until screen access lands; replaced by the real files.
#include "driver/screen/access.h"
#include "driver/screen/geometry.h"

namespace dumpo {
void deriveGeometry(const DriverContext&) {}
bool calibrateHercules(const DriverContext&) { return false; }
bool herculesGraphicsShown(const DriverContext&) { return false; }
uint16_t measureStatusPhase(const DriverContext&, uint16_t, bool) { return 0; }
bool retraceToggles(const DriverContext&) { return false; }
bool separateUpperVideoMemory(const DriverContext&) { return false; }
std::optional<std::array<uint8_t, 16>> readEgaPalette(const DriverContext&) { return std::nullopt; }
uint8_t egaColorNumber(uint8_t v, bool, ColourForm) { return v; }
bool sixtyFourColourMode(const DriverContext&) { return false; }
void loadImageScreen(const DriverContext&) {}
void selectScreenAccess(const DriverContext&, bool) {}
uint8_t readPixel(const DriverContext&, uint16_t, uint16_t) { return 0; }
void writePixel(const DriverContext&, uint16_t, uint16_t, uint8_t) {}
Cell readCell(const DriverContext&, uint8_t, uint8_t) { return Cell{0x20, 0x07}; }
void writeCell(const DriverContext&, uint8_t, uint8_t, uint8_t) {}
void writeText(const DriverContext&, uint8_t, uint8_t, const char*) {}
}  // namespace dumpo
