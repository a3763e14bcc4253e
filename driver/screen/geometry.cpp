// The per-mode set-up of a job: EGA mode register, CGA colours, menu
// colours, text geometry, menu position and the screen access routines.
#include "driver/screen/geometry.h"

#include "driver/screen/access.h"
#include "driver/screen/bios_data.h"
#include "driver/screen/mode_tables.h"

namespace dumpo {

namespace {

// The 350-line EGA modes need odd/even addressing when the card has only
// 64 KB (memory size bits 5-6 both clear).
void setEgaModeRegister(const DriverContext& ctx, uint8_t mode) {
  if (!isEgaGraphicsMode(mode)) return;
  bool only64Kb = (ctx.biosData().get(pc::bda::kEgaInfo) & 0x60) == 0;
  uint8_t value = ((mode == 0x0F || mode == 0x10) && only64Kb) ? 0x10 : 0x00;
  ctx.m.out(video_ports::kGraphicsIndex, video_ports::kModeRegister);
  ctx.m.out(video_ports::kGraphicsData, value);
}

void setCgaColours(const DriverContext& ctx) {
  uint8_t palette = ctx.biosData().get(pc::bda::kPaletteByte);
  uint8_t colourSelect = palette & 0x0F;
  ctx.set(dv::colourSelect, colourSelect);
  // Value 0 of every palette row is the background: the colour select.
  for (uint16_t row = 0; row < 8; ++row) ctx.data.setByteAt(dv::cgaPaletteTable, uint16_t(row * 4), colourSelect);
  uint8_t index = uint8_t(((palette & 0x30) >> 4) | (ctx.biosData().get(pc::bda::kModeSelect) & 0x04));
  ctx.set(dv::cgaPaletteIndex, index);
}

// In the four-colour CGA modes the menu is drawn in colours 1 and 2; the
// BIOS path picks the one that stands out against the background.
void setMenuColours(const DriverContext& ctx, uint8_t mode) {
  if (mode == 4 || mode == 5) {
    ctx.set(dv::menuBackColour, 1);
    ctx.set(dv::menuForeColour, 2);
    uint8_t background = ctx.get(dv::colourSelect) & 7;
    bool dark = background == 0 || background == 1 || background == 4 || background == 5;
    ctx.set(dv::menuAttribute, dark ? 1 : 2);
  } else {
    ctx.set(dv::menuBackColour, 0);
    ctx.set(dv::menuForeColour, 15);
    ctx.set(dv::menuAttribute, 15);
  }
}

void setTextGeometry(const DriverContext& ctx, uint8_t mode) {
  ctx.set(dv::columns, uint8_t(ctx.biosData().get(pc::bda::kColumns)));
  ModeGeometry g = mode < kModeCount ? kModeGeometryTable[mode] : ModeGeometry{0, 0, 0};
  uint8_t rows = g.rows;
  uint16_t cellHeight = g.cellHeight;
  // EGA graphics modes: the BIOS knows the character height and rows in
  // force (43-line screens); EGA text modes keep the table's 25 rows.
  if (ctx.get(dv::egaActive) == 1 && mode >= 8 && mode <= 0x10) {
    rows = uint8_t(ctx.biosData().get(pc::bda::kRowsMinusOne) + 1);
    cellHeight = ctx.biosData().get(pc::bda::kCharHeight);
  }
  ctx.set(dv::rows, rows);
  ctx.set(dv::cellWidth, g.cellWidth);
  ctx.set(dv::cellHeight, cellHeight);
}

// The menu box is 23 cells wide and 6 high, centred on the screen.
void placeMenu(const DriverContext& ctx) {
  constexpr uint16_t kBoxWidth = 23;
  constexpr uint16_t kBoxHeight = 6;
  ctx.set(dv::boxLeft, uint16_t(uint16_t(ctx.get(dv::columns) - kBoxWidth) / 2));
  ctx.set(dv::boxTop, uint16_t(uint16_t(ctx.get(dv::rows) - kBoxHeight) / 2));
}

}  // namespace

void deriveGeometry(const DriverContext& ctx) {
  uint8_t mode = ctx.get(dv::mode);
  setEgaModeRegister(ctx, mode);
  setCgaColours(ctx);
  setMenuColours(ctx, mode);
  setTextGeometry(ctx, mode);
  placeMenu(ctx);
  selectScreenAccess(ctx);
}

}  // namespace dumpo
