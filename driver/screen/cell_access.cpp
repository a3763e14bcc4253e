// Character cells: read through the BIOS, written through the BIOS on text
// screens and by the glyph painter on graphics screens.
#include "driver/screen/access.h"
#include "driver/screen/glyph_painter.h"
#include "driver/screen/mode_tables.h"

namespace dumpo {

namespace {

// The cursor stays where the last call put it; the job restores it.
void setCursor(const DriverContext& ctx, uint8_t column, uint8_t row) {
  pc::guest::bios::setCursor(ctx.biosCaller(), ctx.get(dv::page), {column, row});
}

}  // namespace

Cell readBiosCell(const DriverContext& ctx, uint8_t column, uint8_t row) {
  return readBiosCell(ctx.biosCaller(), ctx.get(dv::page), column, row);
}

Cell readBiosCell(const pc::guest::BiosCaller& bios, uint8_t page, uint8_t column, uint8_t row) {
  pc::guest::bios::setCursor(bios, page, {column, row});
  pc::guest::bios::Cell cell = pc::guest::bios::readCell(bios, page);
  return Cell{cell.character, cell.attribute};
}

void writeBiosCell(const DriverContext& ctx, uint8_t column, uint8_t row, Cell cell) {
  setCursor(ctx, column, row);
  pc::guest::bios::writeCell(ctx.biosCaller(), ctx.get(dv::page), {cell.character, cell.attribute}, 1);
}

Cell readCell(const DriverContext& ctx, uint8_t column, uint8_t row) {
  if (ctx.get(dv::cellPair) == kNoCells) return Cell{0, 0};
  return readBiosCell(ctx, column, row);
}

void writeCell(const DriverContext& ctx, uint8_t column, uint8_t row, uint8_t character) {
  uint8_t pair = ctx.get(dv::cellPair);
  switch (pair) {
    case kBiosCells: writeBiosCell(ctx, column, row, Cell{character, ctx.get(dv::menuAttribute)}); break;
    case kGlyphs8x8:
    case kGlyphs8x14: paintGlyph(ctx, CellPair(pair), column, row, character); break;
    default: break;
  }
}

void writeText(const DriverContext& ctx, uint8_t column, uint8_t row, const char* text) {
  for (; *text != '\0'; ++text, ++column) writeCell(ctx, column, row, uint8_t(*text));
}

}  // namespace dumpo
