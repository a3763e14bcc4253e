// The bit-image header and the column output of the 24-pin builds.
#include "driver/printer/channel.h"
#include "driver/printer/command_tables.h"
#include "driver/printer/commands.h"

namespace dumpo {

namespace {

// In these densities a repeated column is left blank.
bool repeatsAsBlank(uint8_t density) { return density == 3 || density == 40; }

}  // namespace

void sendBitImageHeader(const DriverContext& ctx, uint8_t m, uint16_t n, uint16_t margin) {
  uint16_t count = uint16_t(margin + n);
  sendString(ctx, commands::kBitImagePrefix);
  sendByte(ctx, m);
  sendByte(ctx, uint8_t(count));
  sendByte(ctx, uint8_t(count >> 8));
  uint32_t blanks = uint32_t(margin) * uint32_t(bytesPerColumn(m));
  for (uint32_t i = 0; i < blanks; ++i) sendByte(ctx, 0);
}

// The column is kept in lastColumn as it goes out, in the PC's memory,
// for a repeat to send again.
void emitColumn(const DriverContext& ctx, uint8_t density, const uint8_t* column) {
  size_t n = size_t(bytesPerColumn(density));
  if (uint8_t* last = ctx.lastColumn.plain()) [[likely]] {
    last[0] = column[0];
    if (n == 3) {
      last[1] = column[1];
      last[2] = column[2];
    }
  } else {
    for (uint16_t i = 0; i < n; ++i) ctx.lastColumn.set(i, column[i]);
  }
  sendColumn(ctx, column, n);
}

void repeatColumn(const DriverContext& ctx, uint8_t density) {
  if (repeatsAsBlank(density)) {
    emptyColumn(ctx, density);
    return;
  }
  size_t n = size_t(bytesPerColumn(density));
  if (const uint8_t* last = ctx.lastColumn.plain()) [[likely]] return sendColumn(ctx, last, n);
  uint8_t column[3] = {};
  for (uint16_t i = 0; i < n; ++i) column[i] = ctx.lastColumn.get(i);
  sendColumn(ctx, column, n);
}

void emptyColumn(const DriverContext& ctx, uint8_t density) {
  static constexpr uint8_t kBlank[3] = {0, 0, 0};
  sendColumn(ctx, kBlank, size_t(bytesPerColumn(density)));
}

}  // namespace dumpo
