// Reading a text row through the BIOS, and printing a row's foreground
// and background entries as overprinted lines in the four colour passes.
#include <algorithm>

#include "driver/core/keyboard.h"
#include "driver/printer/channel.h"
#include "driver/printer/commands.h"
#include "driver/render/text_print.h"
#include "driver/screen/access.h"

namespace dumpo {

namespace {

constexpr uint8_t kPasses = 4;
constexpr uint8_t kStrikeLines = 4;

// The loops below work on copies of the views: a view the compiler sees
// whole stays in registers, where a byte written through one it only
// points to could be any byte, the view's own included.
pc::guest::DirectBytes layerBytes(const TextBuffers& buffers, Layer layer) {
  return layer == Layer::Foreground ? buffers.foreground : buffers.background;
}

uint8_t clampRow(uint8_t n) { return n > kRowLength80 ? kRowLength80 : n; }

uint16_t strikeAt(uint8_t line, uint8_t column) { return uint16_t(line * kRowLength80 + column); }

// In place and without a branch, as the strike lines below: which
// characters are blank follows no pattern a predictor could learn.
void normaliseInPlace(uint8_t* entries, uint8_t colourMask, uint8_t n) {
  for (uint8_t j = 0; j < n; ++j) {
    uint8_t ch = entries[2 * j];
    uint8_t v = uint8_t(entries[2 * j + 1] & colourMask);
    bool blank = ch <= 0x20 || ch == 0x7F || ch == 0xFF;
    entries[2 * j] = blank ? uint8_t(' ') : ch;
    entries[2 * j + 1] = blank ? uint8_t(0) : kStrikeTable[v];
  }
}

// A blank, 7Fh and FFh print as nothing; every other character gets the
// strike bits of its colour (only the intensity in black and white).
void normalise(const DriverContext& ctx, const TextBuffers& buffers, Layer layer, uint8_t n) {
  const pc::guest::DirectBytes entries = layerBytes(buffers, layer);
  const uint8_t colourMask = ctx.get(dv::colourPrint) == 1 ? 0x0F : 0x08;
  if (uint8_t* plain = entries.plain()) {
    normaliseInPlace(plain, colourMask, n);
    return;
  }
  bool colour = colourMask == 0x0F;
  for (uint8_t j = 0; j < n; ++j) {
    uint8_t ch = entries.get(uint16_t(2 * j));
    uint8_t v = entries.get(uint16_t(2 * j + 1));
    bool blank = ch <= 0x20 || ch == 0x7F || ch == 0xFF;
    if (!colour) v &= 0x08;
    entries.set(uint16_t(2 * j), blank ? uint8_t(' ') : ch);
    entries.set(uint16_t(2 * j + 1), blank ? uint8_t(0) : kStrikeTable[v & 0x0F]);
  }
}

// Each layer owns two of the four lines, so in place every byte of a
// line is either its character or a blank, chosen without a branch: the
// strike bits of a screen follow no pattern a predictor could learn.
bool fillStrikeLinesInPlace(const TextBuffers& buffers, uint8_t first, uint8_t second, uint8_t n) {
  uint8_t* lines = buffers.strikeLines.plain();
  const uint8_t* foreground = buffers.foreground.plain();
  const uint8_t* background = buffers.background.plain();
  if (!lines || !foreground || !background) return false;
  for (const uint8_t* entries : {foreground, background}) {
    uint8_t* upper = lines + strikeAt(entries == foreground ? 0 : 2, 0);
    uint8_t* lower = upper + kRowLength80;
    for (uint8_t j = 0; j < n; ++j) {
      uint8_t ch = entries[2 * j];
      uint8_t strikes = entries[2 * j + 1];
      upper[j] = (strikes & first) ? ch : uint8_t(' ');
      lower[j] = (strikes & second) ? ch : uint8_t(' ');
    }
    std::fill(upper + n, upper + kRowLength80, uint8_t(' '));
    std::fill(lower + n, lower + kRowLength80, uint8_t(' '));
  }
  return true;
}

void fillStrikeLines(const TextBuffers& buffers, uint8_t pass, uint8_t n) {
  uint8_t first = uint8_t(0x80 >> (2 * pass));
  uint8_t second = uint8_t(first >> 1);
  if (fillStrikeLinesInPlace(buffers, first, second, n)) return;
  const pc::guest::DirectBytes lines = buffers.strikeLines;
  for (uint16_t i = 0; i < dv::strikeLines.size; ++i) lines.set(i, ' ');
  for (Layer layer : {Layer::Foreground, Layer::Background}) {
    const pc::guest::DirectBytes entries = layerBytes(buffers, layer);
    for (uint8_t j = 0; j < n; ++j) {
      uint8_t ch = entries.get(uint16_t(2 * j));
      uint8_t strikes = entries.get(uint16_t(2 * j + 1));
      uint8_t line = layer == Layer::Foreground ? 0 : 2;
      if (strikes & first) lines.set(strikeAt(line, j), ch);
      if (strikes & second) lines.set(strikeAt(uint8_t(line + 1), j), ch);
    }
  }
}

// A strike line up to its last non-blank character, then a carriage return.
void sendStrikeLine(const DriverContext& ctx, const TextBuffers& buffers, uint8_t line, uint8_t n) {
  const pc::guest::DirectBytes lines = buffers.strikeLines;
  uint8_t length = n;
  while (length > 0 && lines.get(strikeAt(line, uint8_t(length - 1))) == ' ') --length;
  if (length == 0) return;
  PrinterRun run(ctx, kRowLength80 + 8);  // the line and its carriage return
  if (const uint8_t* plain = lines.plain()) {
    sendBytes(ctx, plain + strikeAt(line, 0), length);
  } else {
    for (uint8_t j = 0; j < length; ++j) sendByte(ctx, lines.get(strikeAt(line, j)));
  }
  carriageReturn(ctx);
  run.send();
  pollKeyboard(ctx);
}

}  // namespace

void readTextRow(const DriverContext& ctx, const TextBuffers& buffers, uint8_t row, uint8_t n) {
  n = clampRow(n);
  const pc::guest::BiosCaller bios = ctx.biosCaller();
  for (uint8_t j = 0; j < n; ++j) {
    Cell cell = readBiosCell(ctx, bios, j, row);
    buffers.row.set(uint16_t(2 * j), cell.character);
    buffers.row.set(uint16_t(2 * j + 1), cell.attribute);
  }
  pollKeyboard(ctx);
}

void clearLayers(const TextBuffers& buffers) {
  for (uint8_t j = 0; j < kRowLength80; ++j) {
    setEntry(buffers, Layer::Foreground, j, ' ', 0);
    setEntry(buffers, Layer::Background, j, ' ', 0);
  }
}

void printRowInPasses(const DriverContext& ctx, const TextBuffers& buffers, uint8_t n) {
  n = clampRow(n);
  normalise(ctx, buffers, Layer::Foreground, n);
  normalise(ctx, buffers, Layer::Background, n);
  for (uint8_t pass = 0; pass < kPasses; ++pass) {
    fillStrikeLines(buffers, pass, n);
    pollKeyboard(ctx);
    // Selected for every pass, whether it has content or not.
    selectPassColour(ctx, pass);
    for (uint8_t line = 0; line < kStrikeLines; ++line) sendStrikeLine(ctx, buffers, line, n);
  }
  lineFeed(ctx);
}

}  // namespace dumpo
