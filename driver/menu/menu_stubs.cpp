// Placeholder bodies until the menu lands; replaced by the real files.
#include "driver/menu/menu.h"

namespace dumpo {
void loadSizeList(const DriverContext&) {}
std::string_view lineText(const DriverContext&, int) { return "                     "; }
Redraw stepValue(const DriverContext&, int line, int) { return Redraw{{line, 0}, 1}; }
bool isForcibleMode(unsigned n) { return n <= 7 || (n >= 0x0D && n <= 0x12); }
std::vector<std::string_view> sizeList(BuildKind, uint8_t) { return {}; }
void saveUnderBox(const DriverContext&) {}
void restoreUnderBox(const DriverContext&) {}
void drawFrame(const DriverContext&) {}
void drawLine(const DriverContext&, int) {}
void highlight(const DriverContext&, int) {}
void unhighlight(const DriverContext&, int) {}
void runMenu(const DriverContext&) {}
}  // namespace dumpo
