// The load-time tables of the renderers: the text printer of each mode,
// and the graphic parameter table (24-pin) or the dispatch table (9-pin).
#include "driver/render/graphic_params.h"
#include "driver/render/render.h"
#include "driver/render/routine9.h"

namespace dumpo {

namespace {

constexpr uint8_t kModeNumbers = 0x13;
constexpr uint8_t kEntriesPerMode9 = 5;

constexpr TextPrinter textPrinterOf(uint8_t mode) {
  switch (mode) {
    case 0x00:
    case 0x01: return TextPrinter::Colour40;
    case 0x02:
    case 0x03: return TextPrinter::Colour80;
    case 0x04:
    case 0x05:
    case 0x0D: return TextPrinter::GraphicText40;
    case 0x06:
    case 0x0E:
    case 0x0F:
    case 0x10: return TextPrinter::GraphicText80;
    case 0x07:
    case 0x11:
    case 0x12: return TextPrinter::Mono;
    default: return TextPrinter::None;
  }
}

void loadDispatchTable9(const DriverContext& ctx) {
  for (uint8_t mode = 0; mode < kModeNumbers; ++mode) {
    uint16_t row = uint16_t(kEntriesPerMode9 * mode);
    ctx.data.setByteAt(dv::dispatchTable9, row, uint8_t(textPrinterOf(mode)));
    for (uint8_t size = 0; size < 4; ++size) {
      ctx.data.setByteAt(dv::dispatchTable9, uint16_t(row + 1 + size), routineNumber9(mode, size));
    }
  }
}

}  // namespace

void loadImageRender(const DriverContext& ctx) {
  if (ctx.profile.isNinePin()) {
    loadDispatchTable9(ctx);
    return;
  }
  for (uint8_t mode = 0; mode < kModeNumbers; ++mode) {
    ctx.data.setByteAt(dv::textPrinterTable, mode, uint8_t(textPrinterOf(mode)));
  }
  loadGraphicParamTable(ctx);
}

}  // namespace dumpo
