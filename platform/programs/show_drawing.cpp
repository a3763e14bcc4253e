#include "platform/programs/show_drawing.h"

#include "platform/guest/video_ports.h"

namespace pc::programs {

namespace {

constexpr uint16_t kCgaSegment = 0xB800;
constexpr uint16_t kEgaSegment = 0xA000;
constexpr uint16_t kCgaBytesPerRow = 80;
constexpr uint16_t kCgaOddBank = 0x2000;
constexpr uint8_t kAllPlanes = 0x0F;

uint16_t cgaRow(int y) { return uint16_t((y & 1) * kCgaOddBank + (y >> 1) * kCgaBytesPerRow); }

// Each byte holds 8 / bits dots, the leftmost in the highest bits.
void drawCga(Machine& m, const PictureMode& mode, const std::vector<uint8_t>& numbers, int bits) {
  int dotsPerByte = 8 / bits;
  uint8_t mask = uint8_t((1 << bits) - 1);
  for (int y = 0; y < mode.height; ++y) {
    const uint8_t* row = &numbers[size_t(y) * mode.width];
    for (int column = 0; column < mode.width / dotsPerByte; ++column) {
      uint8_t byte = 0;
      for (int i = 0; i < dotsPerByte; ++i) byte = uint8_t(byte << bits | (row[column * dotsPerByte + i] & mask));
      m.write8(kCgaSegment, uint16_t(cgaRow(y) + column), byte);
    }
  }
}

void setGraphicsRegister(Machine& m, uint8_t index, uint8_t value) {
  m.out(video_ports::kGraphicsIndex, index);
  m.out(video_ports::kGraphicsData, value);
}

void setMapMask(Machine& m, uint8_t planes) {
  m.out(video_ports::kSequencerIndex, sequencer_regs::kMapMask);
  m.out(video_ports::kSequencerData, planes);
}

// Write mode 0 with every bit of a byte written as it stands: whatever a
// program before left in the graphics controller, the CPU's bytes reach
// the planes the map mask opens.
void plainWrites(Machine& m) {
  setGraphicsRegister(m, graphics_regs::kMode, 0);
  setGraphicsRegister(m, graphics_regs::kEnableSetReset, 0);
  setGraphicsRegister(m, graphics_regs::kDataRotate, 0);
  setGraphicsRegister(m, graphics_regs::kBitMask, 0xFF);
}

// Plane by plane: bit p of every colour number goes into plane p, so each
// plane is written once from start to end.
void drawPlanar(Machine& m, const PictureMode& mode, const std::vector<uint8_t>& numbers) {
  plainWrites(m);
  uint16_t bytesPerRow = uint16_t(mode.width / 8);
  for (int plane = 0; plane < 4; ++plane) {
    setMapMask(m, uint8_t(1 << plane));
    for (int y = 0; y < mode.height; ++y) {
      const uint8_t* row = &numbers[size_t(y) * mode.width];
      for (int column = 0; column < bytesPerRow; ++column) {
        uint8_t byte = 0;
        for (int i = 0; i < 8; ++i) byte = uint8_t(byte << 1 | (row[column * 8 + i] >> plane & 1));
        m.write8(kEgaSegment, uint16_t(y * bytesPerRow + column), byte);
      }
    }
  }
  setMapMask(m, kAllPlanes);
}

}  // namespace

void drawPicture(Machine& m, const PictureMode& mode, const std::vector<uint8_t>& numbers) {
  switch (mode.layout) {
    case PictureLayout::Cga2Bit: drawCga(m, mode, numbers, 2); break;
    case PictureLayout::Cga1Bit: drawCga(m, mode, numbers, 1); break;
    case PictureLayout::Planar: drawPlanar(m, mode, numbers); break;
  }
}

}  // namespace pc::programs
