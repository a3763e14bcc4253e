// Monochrome text: intensity prints bold, the underline attribute
// underlined, reverse video as the character overprinted with shading.
#include "driver/core/job_status.h"
#include "driver/core/keyboard.h"
#include "driver/printer/channel.h"
#include "driver/printer/commands.h"
#include "driver/render/text_print.h"

namespace dumpo {

namespace {

bool isReverse(uint8_t attribute) { return (attribute & 0x77) == 0x70; }

void endLine(const DriverContext& ctx) {
  carriageReturn(ctx);
  clearBold(ctx);
  clearUnderline(ctx);
  pollKeyboard(ctx);
}

// The characters with their bold and underline; true if the row has
// reverse cells.
bool printCharacters(const DriverContext& ctx, const TextBuffers& buffers, uint8_t n) {
  bool reverse = false;
  for (uint8_t j = 0; j < n; ++j) {
    uint8_t ch = rowCharacter(buffers, j);
    uint8_t a = rowAttribute(buffers, j);
    ensureBold(ctx, (a & 0x08) != 0);
    ensureUnderline(ctx, (a & 0x07) == 0x01);
    if ((a & 0x7F) == 0) ch = ' ';  // invisible cell
    reverse = reverse || isReverse(a);
    sendByte(ctx, ch < 0x20 ? uint8_t(' ') : ch);
  }
  endLine(ctx);
  return reverse;
}

void printShading(const DriverContext& ctx, const TextBuffers& buffers, uint8_t n) {
  for (uint8_t j = 0; j < n; ++j) sendByte(ctx, isReverse(rowAttribute(buffers, j)) ? kShadeCharacter : uint8_t(' '));
  endLine(ctx);
}

}  // namespace

void printMonoText(const DriverContext& ctx) {
  beginPrint(ctx);
  uint8_t rows = ctx.get(dv::rows);
  uint8_t columns = ctx.get(dv::columns);
  uint8_t n = columns > kRowLength80 ? kRowLength80 : columns;
  const TextBuffers buffers(ctx);
  for (uint8_t r = 0; r < rows; ++r) {
    readTextRow(ctx, buffers, r, kRowLength80);
    if (printCharacters(ctx, buffers, n)) printShading(ctx, buffers, n);
    lineFeed(ctx);
    if (!jobRunning(ctx)) break;
  }
  endPrint(ctx);
}

}  // namespace dumpo
