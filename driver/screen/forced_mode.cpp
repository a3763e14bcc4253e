// A forced mode: the BIOS data area made to describe another mode for the
// rest of a job, so that the screen is read as that mode.
#include "driver/screen/forced_mode.h"

#include "driver/screen/bios_video_record.h"

namespace dumpo {

namespace {

constexpr uint8_t kHerculesPage0 = 0x11;
constexpr uint8_t kLastModeNumber = 0x12;
constexpr uint16_t kEquipmentVideoBits = 0x0030;
constexpr uint16_t kEquipmentMono = 0x0030;
constexpr uint16_t kEquipmentColour = 0x0020;
constexpr uint8_t kLastPage = 7;

void writeRecord(const DriverContext& ctx, const BiosVideoRecord& rec) {
  SegmentView bios = ctx.biosData();
  bios.set(pc::bda::kVideoMode, rec.modeByte);
  bios.set(pc::bda::kColumns, rec.columns);
  bios.set(pc::bda::kPageSize, rec.pageBytes);
  bios.set(pc::bda::kCrtcPort, rec.crtcPort);
  bios.set(pc::bda::kModeSelect, rec.modeSelect);
  bios.set(pc::bda::kPaletteByte, rec.palette);
  bios.set(pc::bda::kRowsMinusOne, rec.rowsMinusOne);
  bios.set(pc::bda::kCharHeight, rec.charHeight);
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
  ctx.biosData().set(pc::bda::kActivePage, page);
  ctx.biosData().set(pc::bda::kPageStart, offset);
}

bool monochromeModeByte(uint8_t modeByte) { return modeByte == 0x07 || modeByte == 0x0F; }

}  // namespace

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
  if (m <= 3 && ctx.get(dv::ega64Colours) == 1) ctx.biosData().set(pc::bda::kCharHeight, 14);

  uint8_t page = shownPage(ctx, rec);
  setPage(ctx, page, uint16_t(page * rec.pageBytes));
  if (ctx.get(dv::herculesGraphics) == 1) setPage(ctx, ctx.get(dv::herculesPage), 0);

  bool mono = monochromeModeByte(rec.modeByte);
  uint16_t equipment = ctx.biosData().get(pc::bda::kEquipment);
  equipment = uint16_t((equipment & ~kEquipmentVideoBits) | (mono ? kEquipmentMono : kEquipmentColour));
  ctx.biosData().set(pc::bda::kEquipment, equipment);

  uint8_t active = mono ? ctx.get(dv::egaMono) : ctx.get(dv::egaColour);
  ctx.set(dv::egaActive, active);
  uint8_t info = ctx.biosData().get(pc::bda::kEgaInfo);
  info = active == 1 ? uint8_t(info & ~pc::bda::kEgaInactiveBit) : uint8_t(info | pc::bda::kEgaInactiveBit);
  ctx.biosData().set(pc::bda::kEgaInfo, info);
}

}  // namespace dumpo
