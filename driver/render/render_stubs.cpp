// Placeholder bodies until the renderers land; replaced by the real files.
#include "driver/render/render.h"

namespace dumpo {
void runTextPrinter(const DriverContext&, uint8_t) {}
void printGraphic(const DriverContext&, uint16_t) {}
void runGraphicRoutine9(const DriverContext&, uint8_t) {}
void loadImageRender(const DriverContext&) {}
}  // namespace dumpo
