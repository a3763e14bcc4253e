// Direct pixel access: CGA 2 and 1 bit per pixel in two interleaved banks,
// EGA bit planes through the sequencer and graphics controller, Hercules
// 1 bit per pixel in four interleaved banks and two pages.
#include "driver/screen/direct_pixels.h"

#include "driver/screen/bios_data.h"

namespace dumpo {

namespace {

namespace vp = video_ports;
namespace vs = video_segments;

// ---- packed pixels -----------------------------------------------------
// CGA and Hercules keep several pixels in a byte, the leftmost in the
// highest bits: a pixel is `mask` wide at `shift` bits from the right.
struct PackedPixel {
  uint16_t offset;
  unsigned shift;
  uint8_t mask;
};

uint8_t readPacked(const DriverContext& ctx, uint16_t segment, const PackedPixel& p) {
  return uint8_t((ctx.m.read8(segment, p.offset) >> p.shift) & p.mask);
}

void writePacked(const DriverContext& ctx, uint16_t segment, const PackedPixel& p, uint8_t value) {
  uint8_t byte = ctx.m.read8(segment, p.offset);
  byte = uint8_t((byte & ~(unsigned(p.mask) << p.shift)) | (unsigned(value & p.mask) << p.shift));
  ctx.m.write8(segment, p.offset, byte);
}

// ---- CGA ---------------------------------------------------------------
// Even lines in the first 8 KB bank, odd lines in the second; 80 bytes a line.
uint16_t cgaLineOffset(uint16_t y) { return uint16_t(0x2000 * (y & 1) + 80 * (y >> 1)); }

PackedPixel cga2Pixel(uint16_t x, uint16_t y) {
  return {uint16_t(cgaLineOffset(y) + (x >> 2)), 6u - 2u * (x & 3), 3};
}

PackedPixel cga1Pixel(uint16_t x, uint16_t y) { return {uint16_t(cgaLineOffset(y) + (x >> 3)), 7u - (x & 7), 1}; }

// ---- EGA ---------------------------------------------------------------
struct EgaFormat {
  uint16_t bytesPerLine;
  uint16_t pageSize;
  uint8_t highestPlane;
  uint8_t mapMask;     // sequencer map mask while writing
  uint8_t valueMask;   // bits of a pixel value
};

constexpr EgaFormat kEga0DFormat{40, 0x2000, 3, 0x0F, 0x0F};
constexpr EgaFormat kEga0EFormat{80, 0x4000, 3, 0xFF, 0x0F};
constexpr EgaFormat kEga0FFormat{80, 0x8000, 1, 0xFF, 0x03};
constexpr EgaFormat kEga10Format{80, 0x8000, 3, 0xFF, 0x0F};

const EgaFormat& egaFormat(PixelPair pair) {
  switch (pair) {
    case kEga0D: return kEga0DFormat;
    case kEga0E: return kEga0EFormat;
    case kEga0F: return kEga0FFormat;
    default: return kEga10Format;
  }
}

// The segment is 64 KB; pages wrap within it as the processor's offsets do.
uint16_t egaOffset(const DriverContext& ctx, const EgaFormat& f, uint16_t x, uint16_t y) {
  return uint16_t(ctx.get(dv::page) * f.pageSize + y * f.bytesPerLine + (x >> 3));
}

// Inline: a pixel read selects its four planes through it.
[[gnu::always_inline]] inline void graphicsRegister(const DriverContext& ctx, uint8_t index, uint8_t value) {
  ctx.m.out(vp::kGraphicsIndex, index);
  ctx.m.out(vp::kGraphicsData, value);
}

// The value is built from the highest plane down: plane p gives bit p.
uint8_t readEga(const DriverContext& ctx, const EgaFormat& f, uint16_t x, uint16_t y) {
  uint16_t offset = egaOffset(ctx, f, x, y);
  unsigned shift = 7 - (x & 7);
  uint8_t value = 0;
  for (int plane = f.highestPlane; plane >= 0; --plane) {
    graphicsRegister(ctx, vp::kReadMapSelect, uint8_t(plane));
    uint8_t bit = uint8_t((ctx.m.read8(vs::kEga, offset) >> shift) & 1);
    value = uint8_t(value * 2 + bit);
  }
  return value;
}

// Write mode 2: the value's bits go to the planes, the bit mask keeps every
// other pixel of the byte from the latches loaded by the read before.
void writeEga(const DriverContext& ctx, const EgaFormat& f, uint16_t x, uint16_t y, uint8_t value) {
  uint16_t offset = egaOffset(ctx, f, x, y);
  ctx.m.out(vp::kSequencerIndex, vp::kMapMask);
  ctx.m.out(vp::kSequencerData, f.mapMask);
  (void)ctx.m.read8(vs::kEga, offset);
  graphicsRegister(ctx, vp::kDataRotate, 0);
  graphicsRegister(ctx, vp::kModeRegister, 2);
  graphicsRegister(ctx, vp::kBitMask, uint8_t(0x80 >> (x & 7)));
  ctx.m.write8(vs::kEga, offset, uint8_t(value & f.valueMask));
  graphicsRegister(ctx, vp::kBitMask, 0xFF);
  graphicsRegister(ctx, vp::kModeRegister, 0);
}

// ---- Hercules ----------------------------------------------------------
// Four 8 KB banks by line AND 3, 90 bytes a line, 32 KB per page.
PackedPixel herculesPixel(const DriverContext& ctx, uint16_t x, uint16_t y) {
  uint16_t offset = uint16_t(0x8000 * ctx.get(dv::page) + 0x2000 * (y & 3) + 90 * (y >> 2) + (x >> 3));
  return {offset, 7u - (x & 7), 1};
}

}  // namespace

uint8_t readDirectPixel(const DriverContext& ctx, PixelPair pair, uint16_t x, uint16_t y) {
  switch (pair) {
    case kCga2Bit: return readPacked(ctx, vs::kCga, cga2Pixel(x, y));
    case kCga1Bit: return readPacked(ctx, vs::kCga, cga1Pixel(x, y));
    case kEga0D:
    case kEga0E:
    case kEga0F:
    case kEga10: return readEga(ctx, egaFormat(pair), x, y);
    case kHercules: return readPacked(ctx, vs::kMono, herculesPixel(ctx, x, y));
    default: return 0;
  }
}

void writeDirectPixel(const DriverContext& ctx, PixelPair pair, uint16_t x, uint16_t y, uint8_t value) {
  switch (pair) {
    case kCga2Bit: writePacked(ctx, vs::kCga, cga2Pixel(x, y), value); break;
    case kCga1Bit: writePacked(ctx, vs::kCga, cga1Pixel(x, y), value); break;
    case kEga0D:
    case kEga0E:
    case kEga0F:
    case kEga10: writeEga(ctx, egaFormat(pair), x, y, value); break;
    case kHercules: writePacked(ctx, vs::kMono, herculesPixel(ctx, x, y), value); break;
    default: break;
  }
}

}  // namespace dumpo
