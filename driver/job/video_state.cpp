// Capture, validation and restore of the BIOS video state around a print
// job (a mode the menu forces is the screen's: screen/forced_mode.cpp).
#include "driver/core/job_status.h"
#include "driver/job/print_job.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

constexpr uint8_t kHerculesPage0 = 0x11;
constexpr uint8_t kHerculesPage1 = 0x12;

// The job keeps both video data areas whole.
static_assert(dv::savedVideoArea.size == pc::bda::kVideoData.size);
static_assert(dv::savedEgaArea.size == pc::bda::kEgaData.size);

void copyFromBios(const DriverContext& ctx, Area to, Area from) {
  for (uint16_t i = 0; i < to.size; ++i) ctx.data.setByteAt(to, i, ctx.biosData().byteAt(from, i));
}
void copyToBios(const DriverContext& ctx, Area from, Area to) {
  for (uint16_t i = 0; i < from.size; ++i) ctx.biosData().setByteAt(to, i, ctx.data.byteAt(from, i));
}

// Modes above 8 that the job can print.
bool acceptedEgaMode(const DriverContext& ctx, uint8_t mode) {
  return ctx.get(dv::egaActive) == 1 && mode >= 0x0D && mode <= 0x10;
}

void readCursor(const DriverContext& ctx) {
  pc::guest::bios::CursorPosition at = pc::guest::bios::readCursor(ctx.biosCaller(), ctx.get(dv::page));
  ctx.set(dv::cursorColumn, at.column);
  ctx.set(dv::cursorRow, at.row);
  ctx.set(dv::cursorWasRead, 1);
}

}  // namespace

void captureVideoState(const DriverContext& ctx) {
  ctx.set(dv::cursorWasRead, 0);
  copyFromBios(ctx, dv::savedVideoArea, pc::bda::kVideoData);
  copyFromBios(ctx, dv::savedEgaArea, pc::bda::kEgaData);
  ctx.set(dv::savedEquipment, ctx.biosData().get(pc::bda::kEquipment));

  ctx.set(dv::herculesGraphics, 0);
  ctx.set(dv::egaActive, 0);
  if (ctx.get(dv::egaPresent) == 1) {
    bool inactive = ctx.biosData().get(pc::bda::kEgaInfo) & pc::bda::kEgaInactiveBit;
    ctx.set(dv::egaActive, inactive ? 0 : 1);
  }

  pc::guest::bios::VideoState state = pc::guest::bios::videoState(ctx.biosCaller());
  uint8_t mode = state.modeNumber();
  if (mode > 8 && !acceptedEgaMode(ctx, mode)) {
    setJobStatus(ctx, JobStatus::ModeUnprintable);
    return;
  }
  ctx.set(dv::biosMode, mode);
  ctx.set(dv::page, state.page);
  ctx.set(dv::herculesPage, state.page);
  ctx.set(dv::columns, state.columns);

  if (mode == 7 && ctx.get(dv::herculesPresent) == 1 && herculesGraphicsShown(ctx)) {
    ctx.set(dv::biosMode, kHerculesPage0);
    ctx.set(dv::herculesGraphics, 1);
    ctx.set(dv::herculesPage, 0);
    ctx.set(dv::columns, 80);
  }
  if (mode == 8) {
    if (ctx.get(dv::herculesPlusPresent) != 1) {
      setJobStatus(ctx, JobStatus::ModeUnprintable);
      return;
    }
    ctx.set(dv::biosMode, kHerculesPage1);
  }
  readCursor(ctx);
  ctx.set(dv::mode, ctx.get(dv::biosMode));
}

void restoreVideoState(const DriverContext& ctx) {
  copyToBios(ctx, dv::savedVideoArea, pc::bda::kVideoData);
  copyToBios(ctx, dv::savedEgaArea, pc::bda::kEgaData);
  ctx.biosData().set(pc::bda::kEquipment, ctx.get(dv::savedEquipment));
  if (ctx.get(dv::cursorWasRead) != 1) return;
  pc::guest::bios::setCursor(ctx.biosCaller(), ctx.get(dv::page), {ctx.get(dv::cursorColumn), ctx.get(dv::cursorRow)});
}

}  // namespace dumpo
