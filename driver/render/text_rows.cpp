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

uint8_t clampRow(uint8_t n) { return n > kRowLength80 ? kRowLength80 : n; }

uint16_t strikeAt(uint8_t line, uint8_t column) { return uint16_t(line * kRowLength80 + column); }

// A blank, 7Fh and FFh print as nothing; every other character gets the
// strike bits of its colour (only the intensity in black and white).
// Without a branch, as the strike lines below: which characters are
// blank follows no pattern a predictor could learn.
template <class Bytes>
void normaliseEntries(Bytes entries, uint8_t colourMask, uint8_t n) {
  for (uint8_t j = 0; j < n; ++j) {
    uint8_t ch = entries.get(uint16_t(2 * j));
    uint8_t v = uint8_t(entries.get(uint16_t(2 * j + 1)) & colourMask);
    bool blank = ch <= 0x20 || ch == 0x7F || ch == 0xFF;
    entries.set(uint16_t(2 * j), blank ? uint8_t(' ') : ch);
    entries.set(uint16_t(2 * j + 1), blank ? uint8_t(0) : kStrikeTable[v]);
  }
}

// Each layer owns two of the four lines, so every byte of a line is
// either its character or a blank, chosen without a branch: the strike
// bits of a screen follow no pattern a predictor could learn.
template <class Bytes>
void fillStrikeLines(const TextBytes<Bytes>& bytes, uint8_t pass, uint8_t n) {
  const uint8_t first = uint8_t(0x80 >> (2 * pass));
  const uint8_t second = uint8_t(first >> 1);
  const Bytes lines = bytes.strikeLines;
  for (uint8_t owner = 0; owner < 2; ++owner) {
    const Bytes entries = bytes.layer(owner == 0);
    const uint16_t upper = strikeAt(uint8_t(2 * owner), 0);
    const uint16_t lower = uint16_t(upper + kRowLength80);
    for (uint8_t j = 0; j < n; ++j) {
      uint8_t ch = entries.get(uint16_t(2 * j));
      uint8_t strikes = entries.get(uint16_t(2 * j + 1));
      lines.set(uint16_t(upper + j), (strikes & first) ? ch : uint8_t(' '));
      lines.set(uint16_t(lower + j), (strikes & second) ? ch : uint8_t(' '));
    }
    for (uint8_t j = n; j < kRowLength80; ++j) {
      lines.set(uint16_t(upper + j), ' ');
      lines.set(uint16_t(lower + j), ' ');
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
  const uint8_t page = ctx.get(dv::page);
  withTextBytes(buffers, [&](const auto& bytes) {
    for (uint8_t j = 0; j < n; ++j) {
      Cell cell = readBiosCell(bios, page, j, row);
      bytes.row.set(uint16_t(2 * j), cell.character);
      bytes.row.set(uint16_t(2 * j + 1), cell.attribute);
    }
  });
  pollKeyboard(ctx);
}

void clearLayers(const TextBuffers& buffers) {
  withTextBytes(buffers, [](const auto& bytes) {
    for (uint8_t j = 0; j < kRowLength80; ++j) {
      setEntry(bytes, Layer::Foreground, j, ' ', 0);
      setEntry(bytes, Layer::Background, j, ' ', 0);
    }
  });
}

void printRowInPasses(const DriverContext& ctx, const TextBuffers& buffers, uint8_t n) {
  n = clampRow(n);
  const uint8_t colourMask = ctx.get(dv::colourPrint) == 1 ? 0x0F : 0x08;
  withTextBytes(buffers, [&](const auto& bytes) {
    normaliseEntries(bytes.foreground, colourMask, n);
    normaliseEntries(bytes.background, colourMask, n);
  });
  for (uint8_t pass = 0; pass < kPasses; ++pass) {
    withTextBytes(buffers, [&](const auto& bytes) { fillStrikeLines(bytes, pass, n); });
    pollKeyboard(ctx);
    // Selected for every pass, whether it has content or not.
    selectPassColour(ctx, pass);
    for (uint8_t line = 0; line < kStrikeLines; ++line) sendStrikeLine(ctx, buffers, line, n);
  }
  lineFeed(ctx);
}

}  // namespace dumpo
