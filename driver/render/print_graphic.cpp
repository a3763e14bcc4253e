// The graphic print of the 24-pin builds: orientation, density, stretch,
// margins and centring from the parameter block, then the band loop.
#include "driver/core/job_status.h"
#include "driver/printer/commands.h"
#include "driver/render/band.h"
#include "driver/render/graphic_params.h"
#include "driver/render/page.h"
#include "driver/render/render.h"
#include "driver/screen/access.h"

namespace dumpo {

namespace {


struct GraphicPlan {
  GraphicParams p;
  BandLayout layout;
  PassFormat format;
  DotShape shape;
  uint16_t lineCount;     // R
  uint16_t firstRow;
  int rowStep;
  uint16_t bandHeight;
  uint16_t rowAdvance;    // D
  uint16_t bandCount;
};

GraphicPlan planOf(const DriverContext& ctx, const GraphicParams& p) {
  GraphicPlan g{};
  g.p = p;
  bool upright = p.direction >= 0;
  uint16_t lineLength = upright ? p.width : p.height;
  g.lineCount = upright ? p.height : p.width;
  g.firstRow = upright ? 0 : uint16_t(p.width - 1);
  g.rowStep = upright ? 1 : -1;
  uint8_t b = uint8_t(bytesPerColumn(p.density));
  g.bandHeight = uint16_t(8 * b);
  uint16_t columnsPerPixel = uint16_t(p.dotColumns * p.columnRepeat);
  g.layout = BandLayout{lineLength, columnsPerPixel, uint16_t(columnsPerPixel * lineLength), b, p.hasColours != 0};
  StretchRuns runs{p.stretchRunA, p.stretchExtraA, p.stretchRunB, p.stretchExtraB};
  uint32_t printed = stretchedCount(runs, g.layout.bufferColumns);
  g.rowAdvance = uint16_t(p.rowCopies * (p.dotRows + p.copyGap) - p.copyGap + p.rowGap);
  uint32_t dots = uint32_t(g.lineCount) * g.rowAdvance;
  g.bandCount = uint16_t((dots + g.bandHeight - 1) / g.bandHeight);
  uint16_t margin = centredMargin(printableColumns(p.density, false), printed);
  g.format = PassFormat{p.density, margin, p.dotColumns, p.columnRepeat, runs, true};
  g.shape = dotPattern(p.dotColumns, p.dotRows);

  ctx.set(dv::lineLength, lineLength);
  ctx.set(dv::lineCount, g.lineCount);
  ctx.set(dv::bytesPerColumn, b);
  ctx.set(dv::bandHeight, g.bandHeight);
  ctx.set(dv::bufferColumns, g.layout.bufferColumns);
  ctx.set(dv::printedColumns, uint16_t(printed));
  ctx.set(dv::bandCount, g.bandCount);
  ctx.set(dv::leftMargin, margin);
  ctx.set(dv::rowAdvance, g.rowAdvance);
  return g;
}

// A block whose geometry cannot be walked, or whose line would not fit
// the band buffers, is not printed.
bool printable(const DriverContext& ctx, const GraphicPlan& g) {
  const GraphicParams& p = g.p;
  return p.width > 0 && p.height > 0 && p.rowCopies > 0 && g.rowAdvance > 0 && bandFits(ctx, g.layout);
}

void bandLoop(const DriverContext& ctx, const GraphicPlan& g) {
  ColourMap map = currentColourMap(ctx);
  const GraphicParams& p = g.p;
  uint16_t row = g.firstRow;
  uint32_t rowsLeft = g.lineCount;
  while (rowsLeft > 0) {
    clearBand(ctx, g.layout);
    uint32_t dot = 0;
    while (true) {
      for (uint16_t copy = 0; copy < p.rowCopies; ++copy) {
        composeRow(ctx, g.layout, g.shape, map, row, uint16_t(dot));
        dot += p.dotRows + p.copyGap;
      }
      row = uint16_t(row + g.rowStep);
      if (--rowsLeft == 0) break;
      dot = dot + p.rowGap - p.copyGap;
      if (dot >= g.bandHeight) break;
    }
    sendPasses(ctx, g.layout, g.format);
    feed(ctx, kBandFeed);
    if (!jobRunning(ctx)) return;
  }
}

}  // namespace

void printGraphic(const DriverContext& ctx, uint16_t blockOffset) {
  GraphicParams p = readGraphicParams(ctx, blockOffset);
  GraphicPlan g = planOf(ctx, p);
  if (!printable(ctx, g)) {
    setJobStatus(ctx, JobStatus::NotPossible);
    return;
  }
  beginPrint(ctx);
  selectScreenAccess(ctx, p.direction < 0);
  if (p.direction < 0) centreVertically(ctx, g.bandCount);
  loadColourMap(ctx, ctx.get(dv::colourPrint) == 1 ? p.colourMap : p.grayMap);
  bandLoop(ctx, g);
  endPrint(ctx);
}

}  // namespace dumpo
