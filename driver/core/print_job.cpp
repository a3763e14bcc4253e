// The print job of one activation: capture, menu, dispatch, end tones,
// restore.
#include "driver/core/print_job.h"

#include "driver/core/tones.h"
#include "driver/menu/menu.h"
#include "driver/render/render.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

constexpr uint8_t kNotPossible = 3;
constexpr uint8_t kFailed = 0xFF;
constexpr uint8_t kModeNumbers = 19;
constexpr uint8_t kSizeChoices = 4;
constexpr uint8_t kEntriesPerMode9 = 5;

void dispatch24(const DriverContext& ctx, uint8_t mode) {
  if (ctx.get(dv::printMode) != 0) {
    uint8_t printer = ctx.data.byteAt(dv::textPrinterTable, mode);
    if (printer != uint8_t(TextPrinter::None)) runTextPrinter(ctx, printer);
    return;
  }
  uint8_t size = ctx.get(dv::sizeChoice);
  uint16_t entry = uint16_t(dv::graphicParamTable.offset + 2 * (kSizeChoices * mode + (size % kSizeChoices)));
  uint16_t block = ctx.data.wordAt(entry);
  if (block == 0) {
    ctx.set(dv::jobStatus, kNotPossible);
    return;
  }
  printGraphic(ctx, block);
}

void dispatch9(const DriverContext& ctx, uint8_t mode) {
  bool text = ctx.get(dv::printMode) != 0;
  uint8_t size = ctx.get(dv::sizeChoice) % kSizeChoices;
  uint16_t index = uint16_t(kEntriesPerMode9 * mode + (text ? 0 : 1 + size));
  uint8_t routine = ctx.data.byteAt(dv::dispatchTable9, index);
  if (routine == kRoutineNotPossible) {
    ctx.set(dv::jobStatus, kNotPossible);
  } else if (routine == kRoutineReturn) {
    return;
  } else if (text) {
    runTextPrinter(ctx, routine);
  } else {
    runGraphicRoutine9(ctx, routine);
  }
}

void dispatch(const DriverContext& ctx) {
  uint8_t mode = ctx.get(dv::mode);
  if (mode >= kModeNumbers) {
    ctx.set(dv::jobStatus, kNotPossible);
    return;
  }
  ctx.profile.isNinePin() ? dispatch9(ctx, mode) : dispatch24(ctx, mode);
}

void showMenu(const DriverContext& ctx) {
  deriveGeometry(ctx);
  loadSizeList(ctx);
  ctx.set(dv::sizeChoice, 0);
  saveUnderBox(ctx);
  drawFrame(ctx);
  runMenu(ctx);
  restoreUnderBox(ctx);
}

void endJob(const DriverContext& ctx) {
  uint8_t status = ctx.get(dv::jobStatus);
  if (status != 0) {
    ctx.set(dv::jobStatus, kFailed);
    if (status > 2) errorTone(ctx);
  }
  endTones(ctx);
}

}  // namespace

uint8_t runPrintJob(const DriverContext& ctx) {
  startTone(ctx);
  ctx.set(dv::jobStatus, 0);
  captureVideoState(ctx);
  if (ctx.get(dv::jobStatus) == 0) {
    showMenu(ctx);
    if (ctx.get(dv::jobStatus) == 0) dispatch(ctx);
  }
  endJob(ctx);
  restoreVideoState(ctx);
  return ctx.get(dv::jobStatus);
}

}  // namespace dumpo
