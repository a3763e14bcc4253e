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

void emitColumn(const DriverContext& ctx, uint8_t density, const uint8_t* column) {
  int n = bytesPerColumn(density);
  for (int i = 0; i < n; ++i) {
    ctx.data.setByteAt(dv::lastColumn, uint16_t(i), column[i]);
    sendByte(ctx, column[i]);
  }
}

void repeatColumn(const DriverContext& ctx, uint8_t density) {
  if (repeatsAsBlank(density)) {
    emptyColumn(ctx, density);
    return;
  }
  int n = bytesPerColumn(density);
  for (int i = 0; i < n; ++i) sendByte(ctx, ctx.data.byteAt(dv::lastColumn, uint16_t(i)));
}

void emptyColumn(const DriverContext& ctx, uint8_t density) {
  int n = bytesPerColumn(density);
  for (int i = 0; i < n; ++i) sendByte(ctx, 0);
}

}  // namespace dumpo
