// Colour text screens and graphics screens printed as characters.
#include <array>

#include "driver/core/job_status.h"
#include "driver/printer/commands.h"
#include "driver/render/text_print.h"
#include "driver/screen/geometry.h"

namespace dumpo {

namespace {

bool greyFamily(uint8_t colour) { return (colour & 0x07) == 0x07; }

// Visible characters in their colour (grey and white on paper print as
// black and dark grey); the background shaded where it differs in
// lightness from what `background` prints as paper.
void layColourRow(const DriverContext& ctx, const TextBuffers& buffers, uint8_t n) {
  uint8_t background = ctx.get(dv::background);
  // The map read once for the row: its 16 bytes serve 80 cells.
  const pc::guest::DirectBytes mapBytes(ctx.data, dv::textColourMap);
  std::array<uint8_t, 16> colourMap;
  for (uint8_t i = 0; i < 16; ++i) colourMap[i] = mapBytes.get(i);
  withTextBytes(buffers, [&](const auto& bytes) {
    for (uint8_t j = 0; j < n; ++j) {
      uint8_t ch = bytes.character(j);
      uint8_t a = bytes.attribute(j);
      uint8_t fg = colourMap[a & 0x0F];
      uint8_t bg = colourMap[(a & 0x70) >> 4];
      if (fg != bg) setEntry(bytes, Layer::Foreground, j, ch, greyFamily(fg) ? uint8_t(fg & 0x08) : fg);
      uint8_t light = greyFamily(bg) ? 1 : 0;
      if (light != background) setEntry(bytes, Layer::Background, j, kShadeCharacter, bg);
    }
  });
}

template <typename LayRow>
void printRows(const DriverContext& ctx, uint8_t rowLength, LayRow layRow) {
  uint8_t rows = ctx.get(dv::rows);
  const TextBuffers buffers(ctx);
  for (uint8_t r = 0; r < rows; ++r) {
    clearLayers(buffers);
    readTextRow(ctx, buffers, r, rowLength);
    layRow(buffers, rowLength);
    printRowInPasses(ctx, buffers, rowLength);
    if (!jobRunning(ctx)) break;
  }
}

}  // namespace

void buildTextColourMap(const DriverContext& ctx) {
  auto palette = readEgaPalette(ctx);
  bool sixtyFour = sixtyFourColourMode(ctx);
  for (uint8_t i = 0; i < 16; ++i) {
    uint8_t colour = palette ? egaColourNumber((*palette)[i], sixtyFour, ColourForm::Sixteen) : i;
    ctx.data.setByteAt(dv::textColourMap, i, uint8_t(colour & 0x0F));
  }
}

void printColourText(const DriverContext& ctx, uint8_t rowLength) {
  beginPrint(ctx);
  bool doubleWidth = rowLength == kRowLength40;
  if (doubleWidth) doubleWidthOn(ctx);
  buildTextColourMap(ctx);
  printRows(ctx, rowLength, [&](const TextBuffers& buffers, uint8_t n) { layColourRow(ctx, buffers, n); });
  if (doubleWidth) doubleWidthOff(ctx);
  endPrint(ctx);
}

void printGraphicScreenText(const DriverContext& ctx, uint8_t rowLength) {
  beginPrint(ctx);
  bool doubleWidth = rowLength == kRowLength40;
  if (doubleWidth) doubleWidthOn(ctx);
  // Only the characters the BIOS recognises, all black.
  printRows(ctx, rowLength, [&](const TextBuffers& buffers, uint8_t n) {
    withTextBytes(buffers, [&](const auto& bytes) {
      for (uint8_t j = 0; j < n; ++j) setEntry(bytes, Layer::Foreground, j, bytes.character(j), 0);
    });
  });
  if (doubleWidth) doubleWidthOff(ctx);
  endPrint(ctx);
}

}  // namespace dumpo
