// Sending a band: for each colour in pass order, its first and second
// strike as one bit-image line each, trimmed of trailing blank columns.
// All passes print at the same paper position.
#include <array>

#include "driver/core/keyboard.h"
#include "driver/printer/channel.h"
#include "driver/printer/commands.h"
#include "driver/render/band.h"

namespace dumpo {

namespace {

using Column = std::array<uint8_t, 3>;

// One band buffer, read and written in place in the driver's data
// segment while its pass is sent.
class BufferLine {
 public:
  BufferLine(const DriverContext& ctx, int buffer, uint8_t bytesPerColumn)
      : bytes_(ctx.data, bandBufferOffset(ctx, buffer), ctx.profile.bandBufferBytes), b_(bytesPerColumn) {}

  // Column j in place, or copied into `scratch` where the line is not
  // plain RAM.
  const uint8_t* column(uint32_t j, Column& scratch) const {
    if (const uint8_t* p = bytes_.plain()) [[likely]] return p + j * b_;
    scratch = column(j);
    return scratch.data();
  }
  Column column(uint32_t j) const {
    Column c{};
    for (uint32_t k = 0; k < b_; ++k) c[k] = byteAt(j * b_ + k);
    return c;
  }
  void setColumn(uint32_t j, const Column& c) const {
    for (uint32_t k = 0; k < b_; ++k) bytes_.set(uint16_t(j * b_ + k), c[k]);
  }
  // Columns up to and including the last one with a dot.
  uint32_t usedColumns(uint32_t columns) const {
    for (uint32_t end = columns * b_; end > 0; --end) {
      if (byteAt(end - 1) != 0) return (end - 1) / b_ + 1;
    }
    return 0;
  }
  uint8_t byteAt(uint32_t i) const { return bytes_.get(uint16_t(i)); }
  // The buffer's bytes in place, or nullptr.
  const uint8_t* plain() const { return bytes_.plain(); }

 private:
  pc::guest::DirectBytes bytes_;
  uint8_t b_;
};

// The composer filled the first copy of each pixel's columns.
void repeatColumns(const BufferLine& line, const BandLayout& layout, const PassFormat& f) {
  if (f.columnRepeat != 2) return;
  for (uint32_t j = 0; j < layout.lineLength; ++j) {
    uint32_t first = j * layout.columnsPerPixel;
    for (uint32_t c = 0; c < f.dotColumns; ++c) line.setColumn(first + f.dotColumns + c, line.column(first + c));
  }
}

// Stretch runs: run A's columns each sent 1 + extraA times, then run B's
// 1 + extraB times, over and over.
uint32_t sendStretched(const DriverContext& ctx, const BufferLine& line, const PassFormat& f, uint32_t used) {
  uint32_t sent = 0;
  uint32_t col = 0;
  auto sendRun = [&](uint16_t run, uint16_t extra) {
    for (uint16_t i = 0; i < run && col < used; ++i, ++col) {
      Column scratch;
      emitColumn(ctx, f.density, line.column(col, scratch));
      for (uint16_t e = 0; e < extra; ++e) repeatColumn(ctx, f.density);
      sent += 1u + extra;
    }
  };
  if (uint32_t(f.stretch.runA) + f.stretch.runB == 0) {
    sendRun(uint16_t(used > 0xFFFF ? 0xFFFF : used), 0);
    return sent;
  }
  while (col < used) {
    sendRun(f.stretch.runA, f.stretch.extraA);
    sendRun(f.stretch.runB, f.stretch.extraB);
  }
  return sent;
}

void sendPass(const DriverContext& ctx, const BandLayout& layout, const PassFormat& f, int colour, int buffer) {
  BufferLine line(ctx, buffer, layout.bytesPerColumn);
  if (f.columnOutput) repeatColumns(line, layout, f);
  uint32_t used = line.usedColumns(layout.bufferColumns);
  if (used == 0) return;  // an empty pass sends nothing at all
  // Nothing but bytes for the printer from here to the carriage return.
  PrinterRun run(ctx);
  if (layout.colours) selectPassColour(ctx, colour);
  uint32_t count = f.columnOutput ? stretchedCount(f.stretch, used) : used;
  sendBitImageHeader(ctx, f.density, uint16_t(count), f.leftMargin);
  if (f.columnOutput) {
    // Blank columns make up what the header announced.
    for (uint32_t sent = sendStretched(ctx, line, f, used); sent < count; ++sent) emptyColumn(ctx, f.density);
  } else {
    if (const uint8_t* bytes = line.plain()) {
      sendBytes(ctx, bytes, used);
    } else {
      for (uint32_t i = 0; i < used; ++i) sendByte(ctx, line.byteAt(i));
    }
  }
  carriageReturn(ctx);
  run.send();
  pollKeyboard(ctx);
}

}  // namespace

void sendPasses(const DriverContext& ctx, const BandLayout& layout, const PassFormat& format) {
  int colours = layout.colours ? kRibbonColours : 1;
  for (int colour = 0; colour < colours; ++colour) {
    for (int strike = 0; strike < 2; ++strike) sendPass(ctx, layout, format, colour, colour * 2 + strike);
  }
}

}  // namespace dumpo
