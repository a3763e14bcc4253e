#include "driver/install/ega_save_area.h"

#include "driver/install/messages.h"

namespace dumpo {

namespace {

constexpr uint16_t kPointers = 7;
constexpr uint16_t kPaletteSlot = 1;  // the second pointer: dynamic save area

using Palette = uint8_t[16];
constexpr Palette kMonoPalette = {0x00, 0x03, 0x00, 0x03, 0x0C, 0x0F, 0x0C, 0x0F,
                                  0x00, 0x03, 0x00, 0x03, 0x0C, 0x0F, 0x0C, 0x0F};
constexpr Palette kColour16Palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                      0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
constexpr Palette kColour64Palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

pc::FarPtr savePointer(pc::Machine& m) { return pc::bda::biosData(m).get(pc::bda::kEgaSavePointer); }

pc::FarPtr tablePointer(pc::Machine& m, pc::FarPtr table, uint16_t slot) {
  return m.readFar(table.segment, uint16_t(table.offset + 4 * slot));
}

pc::FarPtr ownTable(const DriverContext& ctx) { return pc::FarPtr{dv::egaSaveTable.offset, ctx.data.segment()}; }
pc::FarPtr ownPaletteArea(const DriverContext& ctx) {
  return pc::FarPtr{dv::egaPaletteArea.offset, ctx.data.segment()};
}

const Palette& paletteOfDisplay(const DriverContext& ctx) {
  if (ctx.get(dv::egaMono) == 1) return kMonoPalette;
  if (ctx.get(dv::ega64Colours) == 1) return kColour64Palette;
  return kColour16Palette;
}

}  // namespace

void installEgaSaveArea(InstallContext& ic) {
  const DriverContext& ctx = ic.ctx;
  pc::Machine& m = ctx.m;
  pc::FarPtr biosTable = savePointer(m);
  if (biosTable.isNull()) return;
  if (!tablePointer(m, biosTable, kPaletteSlot).isNull()) return;  // saved elsewhere already
  for (uint16_t i = 0; i < dv::egaSaveTable.size; ++i) {
    ctx.data.setByteAt(dv::egaSaveTable, i, m.read8(biosTable.segment, uint16_t(biosTable.offset + i)));
  }
  ctx.code.set(rv::oldEgaSavePointer, biosTable);
  const Palette& palette = paletteOfDisplay(ctx);
  for (uint16_t i = 0; i < 16; ++i) ctx.data.setByteAt(dv::egaPaletteArea, i, palette[i]);
  ctx.data.setByteAt(dv::egaPaletteArea, 16, 0);
  m.writeFar(ctx.data.segment(), uint16_t(dv::egaSaveTable.offset + 4 * kPaletteSlot), ownPaletteArea(ctx));
  m.cli();
  pc::bda::biosData(m).set(pc::bda::kEgaSavePointer, ownTable(ctx));
  m.sti();
  report(ic.dos, Report::PaletteInstalled);
}

EgaRemoval egaRemovalCheck(const DriverContext& resident) {
  pc::Machine& m = resident.m;
  pc::FarPtr old = resident.code.get(rv::oldEgaSavePointer);
  if (old.isNull()) return EgaRemoval::Untouched;
  pc::FarPtr current = savePointer(m);
  if (current == ownTable(resident)) {
    // Someone who changed the table after the driver would lose it.
    for (uint16_t slot = 0; slot < kPointers; ++slot) {
      if (slot == kPaletteSlot) continue;
      if (tablePointer(m, current, slot) != tablePointer(m, old, slot)) return EgaRemoval::Refuse;
    }
    return EgaRemoval::Restore;
  }
  // Another table still saving into the driver's palette area.
  if (tablePointer(m, current, kPaletteSlot) == ownPaletteArea(resident)) return EgaRemoval::Refuse;
  return EgaRemoval::Untouched;
}

void restoreEgaSavePointer(const DriverContext& resident) {
  pc::Machine& m = resident.m;
  m.cli();
  pc::bda::biosData(m).set(pc::bda::kEgaSavePointer, resident.code.get(rv::oldEgaSavePointer));
  m.sti();
}

}  // namespace dumpo
