// Band buffers and the row composer. For one row the colour map, shade
// table and dot pattern are folded into a small table per pixel value:
// which buffer bytes of the pixel's cell get which bits. Each pixel then
// costs one read and a few ORs.
#include <algorithm>
#include <array>

#include "driver/core/keyboard.h"
#include "driver/render/band.h"
#include "driver/screen/access.h"

namespace dumpo {

namespace {

// One OR of a pixel's dots: at `offset` bytes from the pixel's first
// column byte in the data segment.
struct Stamp {
  uint16_t offset;
  uint8_t bits;
};

// At most four colours x four parts x three bytes.
struct ValueStamps {
  std::array<Stamp, 48> stamps;
  size_t count = 0;
};

uint32_t linear(const DriverContext& ctx, uint16_t offset) { return uint32_t(ctx.data.segment()) * 16 + offset; }

void addPart(const DriverContext& ctx, const BandLayout& layout, ValueStamps& out, int bufferPair, uint8_t part,
             const PatternPart& p, uint16_t dot) {
  uint16_t buffer = bandBufferOffset(ctx, bufferPair * 2 + p.strike);
  uint16_t column = uint16_t(buffer + p.column * layout.bytesPerColumn);
  if (layout.bytesPerColumn == 1) {
    uint8_t bits = dot < 8 ? uint8_t(part >> dot) : uint8_t(0);
    if (bits != 0) out.stamps[out.count++] = Stamp{column, bits};
    return;
  }
  // The part is the top 8 of a 24-dot column, moved down to dot row `dot`.
  uint32_t dots = dot < 24 ? (uint32_t(part) << 16) >> dot : 0;
  for (int k = 0; k < 3; ++k) {
    uint8_t bits = uint8_t(dots >> (16 - 8 * k));
    if (bits != 0) out.stamps[out.count++] = Stamp{uint16_t(column + k), bits};
  }
}

ValueStamps stampsOf(const DriverContext& ctx, const BandLayout& layout, const DotShape& shape, uint8_t code,
                     uint16_t dot) {
  ValueStamps out;
  const ShadeDots& dots = kShadeTable[code < kShadeCodes ? code : kShadeWhite];
  int first = layout.colours ? 0 : kBlack;
  for (int colour = first; colour < kRibbonColours; ++colour) {
    uint8_t s = dots[size_t(colour)];
    if (s == 0) continue;
    int pair = layout.colours ? colour : 0;
    for (const PatternPart& p : shape) {
      if (p.mask == 0) continue;
      uint8_t part = uint8_t((s & p.mask) << p.shift);
      if (part != 0) addPart(ctx, layout, out, pair, part, p, dot);
    }
  }
  return out;
}

// True when every stamp, up to that of the pixel whose columns start
// `lastColumn` bytes on, falls in [first, first + span) without wrapping
// the segment.
bool stampsStayWithin(const std::array<ValueStamps, 16>& byValue, uint16_t first, uint32_t span, uint32_t lastColumn) {
  for (const ValueStamps& v : byValue) {
    for (size_t i = 0; i < v.count; ++i) {
      if (v.stamps[i].offset < first || v.stamps[i].offset + lastColumn >= first + span) return false;
    }
  }
  return true;
}

}  // namespace

uint16_t bandBufferOffset(const DriverContext& ctx, int buffer) {
  return dv::bandBuffer(buffer, ctx.profile.bandBufferBytes);
}

bool bandFits(const DriverContext& ctx, const BandLayout& layout) {
  return layout.bufferBytes() <= ctx.profile.bandBufferBytes;
}

void clearBand(const DriverContext& ctx, const BandLayout& layout) {
  uint32_t bytes = layout.bufferBytes();
  for (int i = 0; i < layout.buffersInUse(); ++i) {
    uint16_t offset = bandBufferOffset(ctx, i);
    if (uint8_t* plain = ctx.m.plainRam(ctx.data.segment(), offset, uint16_t(bytes))) {
      std::fill_n(plain, bytes, uint8_t(0));
      continue;
    }
    uint32_t base = linear(ctx, offset);
    for (uint32_t k = 0; k < bytes; ++k) ctx.m.write8(base + k, 0);
  }
}

void composeRow(const DriverContext& ctx, const BandLayout& layout, const DotShape& shape, const ColourMap& map,
                uint16_t rowIndex, uint16_t dot) {
  std::array<ValueStamps, 16> byValue;
  for (size_t v = 0; v < 16; ++v) byValue[v] = stampsOf(ctx, layout, shape, map[v], dot);
  const uint32_t segmentBase = uint32_t(ctx.data.segment()) * 16;
  const uint32_t pixelStride = uint32_t(layout.columnsPerPixel) * layout.bytesPerColumn;
  uint32_t pixelColumn = 0;
  // The stamps land in the band buffers: there they are ORed in place
  // when the buffers are plain RAM that the row's last pixel stays within.
  const uint16_t buffers = bandBufferOffset(ctx, 0);
  const uint32_t span = uint32_t(layout.buffersInUse()) * ctx.profile.bandBufferBytes;
  uint8_t* plain = span <= 0xFFFF ? ctx.m.plainRam(ctx.data.segment(), buffers, uint16_t(span)) : nullptr;
  const uint32_t lastColumn = layout.lineLength > 0 ? (layout.lineLength - 1u) * pixelStride : 0;
  if (plain && !stampsStayWithin(byValue, buffers, span, lastColumn)) plain = nullptr;
  for (uint16_t j = 0; j < layout.lineLength; ++j, pixelColumn += pixelStride) {
    const ValueStamps& s = byValue[readPixel(ctx, j, rowIndex) & 0x0F];
    if (plain) {
      uint8_t* at = plain + pixelColumn;
      for (size_t i = 0; i < s.count; ++i) at[s.stamps[i].offset - buffers] |= s.stamps[i].bits;
      continue;
    }
    for (size_t i = 0; i < s.count; ++i) {
      uint32_t at = segmentBase + uint16_t(s.stamps[i].offset + pixelColumn);
      ctx.m.write8(at, uint8_t(ctx.m.read8(at) | s.stamps[i].bits));
    }
  }
  pollKeyboard(ctx);
}

}  // namespace dumpo
