// readPixel and writePixel through the pair in force; the BIOS pixel pair.
#include "driver/screen/access.h"
#include "driver/screen/direct_pixels.h"
#include "driver/screen/pixel_pairs.h"

namespace dumpo {

namespace {

uint8_t readBiosPixel(const DriverContext& ctx, uint16_t x, uint16_t y) {
  return pc::guest::bios::readPixel(ctx.biosCaller(), ctx.get(dv::page), x, y);
}

void writeBiosPixel(const DriverContext& ctx, uint16_t x, uint16_t y, uint8_t value) {
  pc::guest::bios::writePixel(ctx.biosCaller(), ctx.get(dv::page), x, y, value);
}

}  // namespace

uint8_t readWithPair(const DriverContext& ctx, uint8_t pair, uint16_t x, uint16_t y) {
  if (pair == kBiosPixels) return readBiosPixel(ctx, x, y);
  return readDirectPixel(ctx, PixelPair(pair), x, y);
}

void writeWithPair(const DriverContext& ctx, uint8_t pair, uint16_t x, uint16_t y, uint8_t value) {
  if (pair == kBiosPixels) {
    writeBiosPixel(ctx, x, y, value);
  } else {
    writeDirectPixel(ctx, PixelPair(pair), x, y, value);
  }
}

// The current pair is read once per call; a transposed pair exchanges x
// and y before the real pair.
uint8_t readPixel(const DriverContext& ctx, uint16_t x, uint16_t y) {
  uint8_t pair = ctx.get(dv::pixelPair);
  if (pair & kTransposedPair) return readWithPair(ctx, uint8_t(pair & ~kTransposedPair), y, x);
  return readWithPair(ctx, pair, x, y);
}

void writePixel(const DriverContext& ctx, uint16_t x, uint16_t y, uint8_t value) {
  uint8_t pair = ctx.get(dv::pixelPair);
  if (pair & kTransposedPair) {
    writeWithPair(ctx, uint8_t(pair & ~kTransposedPair), y, x, value);
  } else {
    writeWithPair(ctx, pair, x, y, value);
  }
}

}  // namespace dumpo
