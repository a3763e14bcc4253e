// The text printers: a screen read cell by cell through the BIOS and
// printed with the printer's own characters, attributes turned into
// bold, underline, shading and overprinted ribbon colours.
#pragma once

#include <array>
#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

inline constexpr uint8_t kShadeCharacter = 0xB1;
inline constexpr uint8_t kRowLength80 = 80;
inline constexpr uint8_t kRowLength40 = 40;

// Strike bits per IRGB colour: pass k uses bit 7-2k (first strike) and
// bit 6-2k (second strike); passes yellow, magenta, cyan, black.
inline constexpr std::array<uint8_t, 16> kStrikeTable{0x01, 0x14, 0x44, 0x04, 0x50, 0x10, 0x40, 0x00,
                                                      0x03, 0x3C, 0xCC, 0x0C, 0xF0, 0x30, 0xC0, 0x00};

// The buffers a text print works in, in the driver's data segment: the
// row read from the screen, its foreground and background entries and
// the four strike lines of a pass. Every cell reads and writes them
// several times, so they are reached in place for one print (still the
// PC's memory: see DirectBytes).
struct TextBuffers {
  explicit TextBuffers(const DriverContext& ctx)
      : row(ctx.data, dv::rowBuffer),
        foreground(ctx.data, dv::foregroundBuffer),
        background(ctx.data, dv::backgroundBuffer),
        strikeLines(ctx.data, dv::strikeLines) {}
  pc::guest::DirectBytes row;
  pc::guest::DirectBytes foreground;
  pc::guest::DirectBytes background;
  pc::guest::DirectBytes strikeLines;
};

// A buffer's bytes in place, with the same get and set as its view, so
// that one loop serves a buffer in plain RAM and one behind the map.
struct PlainBytes {
  uint8_t* at;
  uint8_t get(uint16_t index) const { return at[index]; }
  void set(uint16_t index, uint8_t v) const { at[index] = v; }
};

// The four buffers as one kind of bytes, for the loops over a row's cells:
// in place when all four are plain RAM, as they are unless a device covers
// the driver's memory. A loop over bytes in place is plain loads and
// stores; through the views, every access asks again where its byte is.
template <class Bytes>
struct TextBytes {
  Bytes row;
  Bytes foreground;
  Bytes background;
  Bytes strikeLines;

  uint8_t character(uint8_t column) const { return row.get(uint16_t(2 * column)); }
  uint8_t attribute(uint8_t column) const { return row.get(uint16_t(2 * column + 1)); }
  const Bytes& layer(bool foregroundLayer) const { return foregroundLayer ? foreground : background; }
};

// Calls `work` with the buffers' TextBytes, in place where it can.
template <class Work>
void withTextBytes(const TextBuffers& buffers, Work work) {
  uint8_t* row = buffers.row.plain();
  uint8_t* foreground = buffers.foreground.plain();
  uint8_t* background = buffers.background.plain();
  uint8_t* strikeLines = buffers.strikeLines.plain();
  if (row && foreground && background && strikeLines) {
    work(TextBytes<PlainBytes>{{row}, {foreground}, {background}, {strikeLines}});
  } else {
    work(TextBytes<pc::guest::DirectBytes>{buffers.row, buffers.foreground, buffers.background, buffers.strikeLines});
  }
}

// The first n cells of a row of page `page` into the row buffer, then
// pollKeyboard.
void readTextRow(const DriverContext& ctx, const TextBuffers& buffers, uint8_t row, uint8_t n);
inline uint8_t rowCharacter(const TextBuffers& buffers, uint8_t column) {
  return buffers.row.get(uint16_t(2 * column));
}
inline uint8_t rowAttribute(const TextBuffers& buffers, uint8_t column) {
  return buffers.row.get(uint16_t(2 * column + 1));
}

// Foreground and background entries of the row being printed.
enum class Layer { Foreground, Background };
template <class Bytes>
void setEntry(const TextBytes<Bytes>& bytes, Layer layer, uint8_t column, uint8_t character, uint8_t colour) {
  const Bytes& entries = bytes.layer(layer == Layer::Foreground);
  entries.set(uint16_t(2 * column), character);
  entries.set(uint16_t(2 * column + 1), colour);
}
void clearLayers(const TextBuffers& buffers);
// The row's entries in the four colour passes, then one line feed.
void printRowInPasses(const DriverContext& ctx, const TextBuffers& buffers, uint8_t n);

// Attribute colour -> displayed IRGB colour, from the EGA palette when
// the BIOS kept one.
void buildTextColourMap(const DriverContext& ctx);

void printMonoText(const DriverContext& ctx);
void printColourText(const DriverContext& ctx, uint8_t rowLength);
void printGraphicScreenText(const DriverContext& ctx, uint8_t rowLength);

}  // namespace dumpo
