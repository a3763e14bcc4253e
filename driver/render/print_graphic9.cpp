// The one shape of every 9-pin graphic routine: bands of 8 dot rows at
// 1/72 inch, 1 or 2 printer columns and dot rows per pixel, no stretching;
// interleaved routines print each band in two half passes, the second
// with the lower half of each pattern and 2/216 inch further down.
#include "driver/core/job_status.h"
#include "driver/printer/commands.h"
#include "driver/render/band.h"
#include "driver/render/page.h"
#include "driver/render/render.h"
#include "driver/render/routine9.h"
#include "driver/screen/access.h"

namespace dumpo {

namespace {

constexpr uint8_t kHalfPassFeed = 2;
constexpr uint8_t kAfterHalfPassesFeed = 22;

struct Walk {
  uint16_t row;
  uint32_t rowsLeft;
  int step;
};

// Composes up to one band of rows; returns how many.
int composeBand(const DriverContext& ctx, const GraphicRoutine9& r, const BandLayout& layout, const DotShape& shape,
                const ColourMap& map, Walk& walk) {
  int rows = 0;
  for (uint16_t dot = 0; rows < r.rowsPerBand() && walk.rowsLeft > 0; dot = uint16_t(dot + r.dotRows), ++rows) {
    composeRow(ctx, layout, shape, map, walk.row, dot);
    walk.row = uint16_t(walk.row + walk.step);
    --walk.rowsLeft;
  }
  return rows;
}

void bandLoop(const DriverContext& ctx, const GraphicRoutine9& r, const BandLayout& layout, const PassFormat& format) {
  ColourMap map = currentColourMap(ctx);
  DotShape upper = dotPattern(r.dotColumns, r.dotRows);
  DotShape lower = r.dotColumns == 2 ? kLowerHalf2x1 : kLowerHalf1x2;
  bool upright = r.direction >= 0;
  Walk walk{upright ? uint16_t(0) : uint16_t(r.width - 1), upright ? r.height : r.width, upright ? 1 : -1};
  while (walk.rowsLeft > 0) {
    Walk bandStart = walk;
    clearBand(ctx, layout);
    composeBand(ctx, r, layout, upper, map, walk);
    sendPasses(ctx, layout, format);
    if (r.interleaved) {
      feed(ctx, kHalfPassFeed);
      // The same rows again, with the other half of each pattern.
      Walk again = bandStart;
      clearBand(ctx, layout);
      composeBand(ctx, r, layout, lower, map, again);
      sendPasses(ctx, layout, format);
      feed(ctx, kAfterHalfPassesFeed);
    } else {
      feed(ctx, kBandFeed);
    }
    if (!jobRunning(ctx)) return;
  }
}

}  // namespace

void runGraphicRoutine9(const DriverContext& ctx, uint8_t routine) {
  const GraphicRoutine9* found = graphicRoutine9(routine);
  if (!found) {
    setJobStatus(ctx, JobStatus::NotPossible);
    return;
  }
  const GraphicRoutine9& r = *found;
  bool upright = r.direction >= 0;
  uint16_t lineLength = upright ? r.width : r.height;
  BandLayout layout{lineLength, r.dotColumns, r.printedColumns, 1, r.colours};
  if (lineLength == 0 || uint32_t(lineLength) * r.dotColumns != r.printedColumns || !bandFits(ctx, layout)) {
    setJobStatus(ctx, JobStatus::NotPossible);
    return;
  }
  beginPrint(ctx);
  selectScreenAccess(ctx, !upright);
  uint16_t margin = centredMargin(printableColumns(r.density, true), r.printedColumns);
  ctx.set(dv::leftMargin, margin);
  if (r.centringBands != 0) centreVertically(ctx, r.centringBands);
  loadColourMap(ctx, ctx.get(dv::colourPrint) == 1 ? r.colourMap : r.grayMap);
  PassFormat format{r.density, margin, r.dotColumns, 1, kNoStretch, false};
  bandLoop(ctx, r, layout, format);
  endPrint(ctx);
}

}  // namespace dumpo
