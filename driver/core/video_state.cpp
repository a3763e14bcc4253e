// Capture, validation, forced mode and restore of the BIOS video state
// around a print job.
#include "driver/core/bios_data.h"
#include "driver/core/bios_video_record.h"
#include "driver/core/print_job.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

constexpr uint8_t kVideoService = 0x10;
constexpr uint8_t kModeUnprintable = 5;
constexpr uint8_t kHerculesPage0 = 0x11;
constexpr uint8_t kHerculesPage1 = 0x12;
constexpr uint8_t kLastModeNumber = 0x12;
constexpr uint16_t kEquipmentVideoBits = 0x0030;
constexpr uint16_t kEquipmentMono = 0x0030;
constexpr uint16_t kEquipmentColour = 0x0020;
constexpr uint8_t kLastPage = 7;

void copyFromBios(const DriverContext& ctx, Area to, uint16_t from) {
  for (uint16_t i = 0; i < to.size; ++i) ctx.data.setByteAt(to, i, ctx.m.read8(bda::kSegment, uint16_t(from + i)));
}
void copyToBios(const DriverContext& ctx, Area from, uint16_t to) {
  for (uint16_t i = 0; i < from.size; ++i) ctx.m.write8(bda::kSegment, uint16_t(to + i), ctx.data.byteAt(from, i));
}

// Modes above 8 that the job can print.
bool acceptedEgaMode(const DriverContext& ctx, uint8_t mode) {
  return ctx.get(dv::egaActive) == 1 && mode >= 0x0D && mode <= 0x10;
}

void readCursor(const DriverContext& ctx) {
  pc::Regs r;
  r.setAh(0x03);
  r.setBh(ctx.get(dv::page));
  ctx.bios(kVideoService, r);
  ctx.set(dv::cursorColumn, r.dl());
  ctx.set(dv::cursorRow, r.dh());
  ctx.set(dv::cursorWasRead, 1);
}

void writeRecord(const DriverContext& ctx, const BiosVideoRecord& rec) {
  pc::Machine& m = ctx.m;
  m.write8(bda::kSegment, bda::videoMode, rec.modeByte);
  m.write16(bda::kSegment, bda::columns, rec.columns);
  m.write16(bda::kSegment, bda::pageSize, rec.pageBytes);
  m.write16(bda::kSegment, bda::crtcPort, rec.crtcPort);
  m.write8(bda::kSegment, bda::modeSelect, rec.modeSelect);
  m.write8(bda::kSegment, bda::palette, rec.palette);
  m.write8(bda::kSegment, bda::rowsMinusOne, rec.rowsMinusOne);
  m.write16(bda::kSegment, bda::charHeight, rec.charHeight);
}

// The page shown: the CRT controller start address in whole pages.
uint8_t shownPage(const DriverContext& ctx, const BiosVideoRecord& rec) {
  ctx.m.out(rec.crtcPort, 0x0C);
  uint8_t high = ctx.m.in(uint16_t(rec.crtcPort + 1));
  ctx.m.out(rec.crtcPort, 0x0D);
  uint8_t low = ctx.m.in(uint16_t(rec.crtcPort + 1));
  uint16_t start = uint16_t((high << 8) | low);
  if (rec.pageWords == 0 || start % rec.pageWords != 0 || start / rec.pageWords > kLastPage) return 0;
  return uint8_t(start / rec.pageWords);
}

void setPage(const DriverContext& ctx, uint8_t page, uint16_t offset) {
  ctx.set(dv::page, page);
  ctx.m.write8(bda::kSegment, bda::activePage, page);
  ctx.m.write16(bda::kSegment, bda::pageOffset, offset);
}

bool monochromeModeByte(uint8_t modeByte) { return modeByte == 0x07 || modeByte == 0x0F; }

}  // namespace

void captureVideoState(const DriverContext& ctx) {
  ctx.set(dv::cursorWasRead, 0);
  copyFromBios(ctx, dv::savedVideoArea, bda::videoMode);
  copyFromBios(ctx, dv::savedEgaArea, bda::rowsMinusOne);
  ctx.set(dv::savedEquipment, ctx.m.read16(bda::kSegment, bda::equipment));

  ctx.set(dv::herculesGraphics, 0);
  ctx.set(dv::egaActive, 0);
  if (ctx.get(dv::egaPresent) == 1) {
    bool inactive = ctx.m.read8(bda::kSegment, bda::egaInfo) & bda::kEgaInactiveBit;
    ctx.set(dv::egaActive, inactive ? 0 : 1);
  }

  pc::Regs r;
  r.setAh(0x0F);
  ctx.bios(kVideoService, r);
  uint8_t mode = uint8_t(r.al() & 0x7F);
  if (mode > 8 && !acceptedEgaMode(ctx, mode)) {
    ctx.set(dv::jobStatus, kModeUnprintable);
    return;
  }
  ctx.set(dv::biosMode, mode);
  ctx.set(dv::page, r.bh());
  ctx.set(dv::herculesPage, r.bh());
  ctx.set(dv::columns, r.ah());

  if (mode == 7 && ctx.get(dv::herculesPresent) == 1 && herculesGraphicsShown(ctx)) {
    ctx.set(dv::biosMode, kHerculesPage0);
    ctx.set(dv::herculesGraphics, 1);
    ctx.set(dv::herculesPage, 0);
    ctx.set(dv::columns, 80);
  }
  if (mode == 8) {
    if (ctx.get(dv::herculesPlusPresent) != 1) {
      ctx.set(dv::jobStatus, kModeUnprintable);
      return;
    }
    ctx.set(dv::biosMode, kHerculesPage1);
  }
  readCursor(ctx);
  ctx.set(dv::mode, ctx.get(dv::biosMode));
}

void forceMode(const DriverContext& ctx, uint8_t m) {
  if ((m >= 8 && m <= 0x0C) || m > kLastModeNumber) return;
  ctx.set(dv::mode, m);
  ctx.set(dv::herculesGraphics, 0);
  ctx.set(dv::egaActive, 0);
  if (m > 0x10) {
    ctx.set(dv::herculesGraphics, 1);
    ctx.set(dv::herculesPage, m == kHerculesPage0 ? 0 : 1);
  }
  const BiosVideoRecord& rec = kBiosVideoRecords[m];
  writeRecord(ctx, rec);
  if (m <= 3 && ctx.get(dv::ega64Colors) == 1) ctx.m.write16(bda::kSegment, bda::charHeight, 14);

  uint8_t page = shownPage(ctx, rec);
  setPage(ctx, page, uint16_t(page * rec.pageBytes));
  if (ctx.get(dv::herculesGraphics) == 1) setPage(ctx, ctx.get(dv::herculesPage), 0);

  bool mono = monochromeModeByte(rec.modeByte);
  uint16_t equipment = ctx.m.read16(bda::kSegment, bda::equipment);
  equipment = uint16_t((equipment & ~kEquipmentVideoBits) | (mono ? kEquipmentMono : kEquipmentColour));
  ctx.m.write16(bda::kSegment, bda::equipment, equipment);

  uint8_t active = mono ? ctx.get(dv::egaMono) : ctx.get(dv::egaColor);
  ctx.set(dv::egaActive, active);
  uint8_t info = ctx.m.read8(bda::kSegment, bda::egaInfo);
  info = active == 1 ? uint8_t(info & ~bda::kEgaInactiveBit) : uint8_t(info | bda::kEgaInactiveBit);
  ctx.m.write8(bda::kSegment, bda::egaInfo, info);
}

void restoreVideoState(const DriverContext& ctx) {
  copyToBios(ctx, dv::savedVideoArea, bda::videoMode);
  copyToBios(ctx, dv::savedEgaArea, bda::rowsMinusOne);
  ctx.m.write16(bda::kSegment, bda::equipment, ctx.get(dv::savedEquipment));
  if (ctx.get(dv::cursorWasRead) != 1) return;
  pc::Regs r;
  r.setAh(0x02);
  r.setBh(ctx.get(dv::page));
  r.setDh(ctx.get(dv::cursorRow));
  r.setDl(ctx.get(dv::cursorColumn));
  ctx.bios(kVideoService, r);
}

}  // namespace dumpo
