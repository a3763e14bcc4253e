// The print job of one activation: capture, menu, dispatch, end tones,
// restore.
#include "driver/job/print_job.h"

#include "driver/core/job_status.h"
#include "driver/core/tones.h"
#include "driver/menu/menu.h"
#include "driver/render/render.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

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
    setJobStatus(ctx, JobStatus::NotPossible);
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
    setJobStatus(ctx, JobStatus::NotPossible);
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
    setJobStatus(ctx, JobStatus::NotPossible);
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
  JobStatus status = jobStatus(ctx);
  if (status != JobStatus::Running) {
    setJobStatus(ctx, JobStatus::Failed);
    if (status >= kFirstErrorStatus) errorTone(ctx);
  }
  endTones(ctx);
}

}  // namespace

uint8_t runPrintJob(const DriverContext& ctx) {
  startTone(ctx);
  setJobStatus(ctx, JobStatus::Running);
  captureVideoState(ctx);
  if (jobRunning(ctx)) {
    showMenu(ctx);
    if (jobRunning(ctx)) dispatch(ctx);
  }
  endJob(ctx);
  restoreVideoState(ctx);
  return uint8_t(jobStatus(ctx));
}

}  // namespace dumpo
