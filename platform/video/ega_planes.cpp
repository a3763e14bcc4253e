#include "platform/video/ega_planes.h"

#include "platform/guest/video_ports.h"

namespace pc {
namespace {

namespace gr = graphics_regs;
constexpr uint8_t kSetReset = gr::kSetReset, kEnableSetReset = gr::kEnableSetReset, kColourCompare = gr::kColourCompare,
                  kDataRotate = gr::kDataRotate, kReadMap = gr::kReadMapSelect, kMode = gr::kMode,
                  kColourDontCare = gr::kColourDontCare, kBitMask = gr::kBitMask;
constexpr uint8_t kMapMask = sequencer_regs::kMapMask;

}  // namespace

void EgaPlanes::resetRegisters() {
  seq_.fill(0);
  gc_.fill(0);
  seq_[kMapMask] = 0x0F;
  gc_[kColourDontCare] = 0x0F;
  gc_[kBitMask] = 0xFF;
}

uint8_t EgaPlanes::read(uint32_t address) {
  uint32_t offset = (address - kBase) & (kPlaneSize - 1);
  for (size_t p = 0; p < 4; ++p) latch[p] = planes[p][offset];
  if (gc_[kMode] & 0x08) {  // read mode 1: colour compare
    uint8_t match = 0xFF;
    for (int p = 0; p < 4; ++p) {
      if (!(gc_[kColourDontCare] >> p & 1)) continue;
      uint8_t want = (gc_[kColourCompare] >> p & 1) ? 0xFF : 0x00;
      match &= uint8_t(~(latch[size_t(p)] ^ want));
    }
    return match;
  }
  return latch[gc_[kReadMap] & 3];
}

// The logical function of data rotate bits 3-4 between data and latch.
uint8_t EgaPlanes::combine(int plane, uint8_t data) const {
  uint8_t l = latch[size_t(plane)];
  switch ((gc_[kDataRotate] >> 3) & 3) {
    case 1: return uint8_t(data & l);
    case 2: return uint8_t(data | l);
    case 3: return uint8_t(data ^ l);
    default: return data;
  }
}

void EgaPlanes::write(uint32_t address, uint8_t value) {
  uint32_t offset = (address - kBase) & (kPlaneSize - 1);
  uint8_t mapMask = seq_[kMapMask];
  uint8_t bitMask = gc_[kBitMask];
  int writeMode = gc_[kMode] & 3;
  if (writeMode == 1) {
    for (size_t p = 0; p < 4; ++p) {
      if (mapMask >> p & 1) planes[p][offset] = latch[p];
    }
    return;
  }
  int rotate = gc_[kDataRotate] & 7;
  uint8_t rotated = uint8_t((value >> rotate) | (value << ((8 - rotate) & 7)));
  for (int p = 0; p < 4; ++p) {
    if (!(mapMask >> p & 1)) continue;
    uint8_t data;
    if (writeMode == 2) {
      data = (value >> p & 1) ? 0xFF : 0x00;
    } else if (gc_[kEnableSetReset] >> p & 1) {
      data = (gc_[kSetReset] >> p & 1) ? 0xFF : 0x00;
    } else {
      data = rotated;
    }
    data = combine(p, data);
    uint8_t l = latch[size_t(p)];
    planes[size_t(p)][offset] = uint8_t((data & bitMask) | (l & ~bitMask));
  }
}

}  // namespace pc
