// Reading a text row through the BIOS, and printing a row's foreground
// and background entries as overprinted lines in the four colour passes.
#include "driver/core/keyboard.h"
#include "driver/printer/channel.h"
#include "driver/printer/commands.h"
#include "driver/render/text_print.h"
#include "driver/screen/access.h"

namespace dumpo {

namespace {

constexpr uint8_t kPasses = 4;
constexpr uint8_t kStrikeLines = 4;

const Area& layerArea(Layer layer) {
  return layer == Layer::Foreground ? dv::foregroundBuffer : dv::backgroundBuffer;
}

uint8_t clampRow(uint8_t n) { return n > kRowLength80 ? kRowLength80 : n; }

uint16_t strikeAt(uint8_t line, uint8_t column) { return uint16_t(line * kRowLength80 + column); }

// A blank, 7Fh and FFh print as nothing; every other character gets the
// strike bits of its colour (only the intensity in black and white).
void normalise(const DriverContext& ctx, Layer layer, uint8_t n) {
  const Area& a = layerArea(layer);
  bool colour = ctx.get(dv::colourPrint) == 1;
  for (uint8_t j = 0; j < n; ++j) {
    uint8_t ch = ctx.data.byteAt(a, uint16_t(2 * j));
    uint8_t v = ctx.data.byteAt(a, uint16_t(2 * j + 1));
    if (ch <= 0x20 || ch == 0x7F || ch == 0xFF) {
      setEntry(ctx, layer, j, ' ', 0);
      continue;
    }
    if (!colour) v &= 0x08;
    setEntry(ctx, layer, j, ch, kStrikeTable[v & 0x0F]);
  }
}

void fillStrikeLines(const DriverContext& ctx, uint8_t pass, uint8_t n) {
  ctx.data.fill(dv::strikeLines, ' ');
  uint8_t first = uint8_t(0x80 >> (2 * pass));
  uint8_t second = uint8_t(first >> 1);
  for (uint8_t j = 0; j < n; ++j) {
    for (Layer layer : {Layer::Foreground, Layer::Background}) {
      const Area& a = layerArea(layer);
      uint8_t ch = ctx.data.byteAt(a, uint16_t(2 * j));
      uint8_t strikes = ctx.data.byteAt(a, uint16_t(2 * j + 1));
      uint8_t line = layer == Layer::Foreground ? 0 : 2;
      if (strikes & first) ctx.data.setByteAt(dv::strikeLines, strikeAt(line, j), ch);
      if (strikes & second) ctx.data.setByteAt(dv::strikeLines, strikeAt(uint8_t(line + 1), j), ch);
    }
  }
}

// A strike line up to its last non-blank character, then a carriage return.
void sendStrikeLine(const DriverContext& ctx, uint8_t line, uint8_t n) {
  uint8_t length = n;
  while (length > 0 && ctx.data.byteAt(dv::strikeLines, strikeAt(line, uint8_t(length - 1))) == ' ') --length;
  if (length == 0) return;
  PrinterRun run(ctx);
  for (uint8_t j = 0; j < length; ++j) sendByte(ctx, ctx.data.byteAt(dv::strikeLines, strikeAt(line, j)));
  carriageReturn(ctx);
  run.send();
  pollKeyboard(ctx);
}

}  // namespace

void readTextRow(const DriverContext& ctx, uint8_t row, uint8_t n) {
  n = clampRow(n);
  for (uint8_t j = 0; j < n; ++j) {
    Cell cell = readBiosCell(ctx, j, row);
    ctx.data.setByteAt(dv::rowBuffer, uint16_t(2 * j), cell.character);
    ctx.data.setByteAt(dv::rowBuffer, uint16_t(2 * j + 1), cell.attribute);
  }
  pollKeyboard(ctx);
}

uint8_t rowCharacter(const DriverContext& ctx, uint8_t column) {
  return ctx.data.byteAt(dv::rowBuffer, uint16_t(2 * column));
}
uint8_t rowAttribute(const DriverContext& ctx, uint8_t column) {
  return ctx.data.byteAt(dv::rowBuffer, uint16_t(2 * column + 1));
}

void clearLayers(const DriverContext& ctx) {
  for (uint8_t j = 0; j < kRowLength80; ++j) {
    setEntry(ctx, Layer::Foreground, j, ' ', 0);
    setEntry(ctx, Layer::Background, j, ' ', 0);
  }
}

void setEntry(const DriverContext& ctx, Layer layer, uint8_t column, uint8_t character, uint8_t colour) {
  const Area& a = layerArea(layer);
  ctx.data.setByteAt(a, uint16_t(2 * column), character);
  ctx.data.setByteAt(a, uint16_t(2 * column + 1), colour);
}

void printRowInPasses(const DriverContext& ctx, uint8_t n) {
  n = clampRow(n);
  normalise(ctx, Layer::Foreground, n);
  normalise(ctx, Layer::Background, n);
  for (uint8_t pass = 0; pass < kPasses; ++pass) {
    fillStrikeLines(ctx, pass, n);
    pollKeyboard(ctx);
    // Selected for every pass, whether it has content or not.
    selectPassColour(ctx, pass);
    for (uint8_t line = 0; line < kStrikeLines; ++line) sendStrikeLine(ctx, line, n);
  }
  lineFeed(ctx);
}

}  // namespace dumpo
