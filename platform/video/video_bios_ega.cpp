// The EGA's part of the video BIOS: palette registers and their record in
// the dynamic save area, the information function 12h, and the ROM tables
// (save-pointer table, character sets behind vector 43h).
#include <array>

#include "platform/bios/bios_data_area.h"
#include "platform/video/rom_fonts.h"
#include "platform/video/video_bios.h"

namespace pc {
namespace {

namespace ar = attribute_regs;
using Palette = std::array<uint8_t, 16>;

// 16 colours on a 350-line display: brown is 14h, the bright colours use
// the secondary bits.
constexpr Palette kEnhancedPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
// 16 colours on a 200-line display: bit 4 is the intensity.
constexpr Palette kStandardPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                      0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
// Monochrome: bit 3 video, bit 4 intensity.
constexpr Palette kMonoPalette = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                  0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};

}  // namespace

void VideoBios::installEgaTables() {
  for (size_t i = 0; i < kRomFont8x8.size(); ++i) {
    m_.write8(kEgaFont8x8.segment, uint16_t(kEgaFont8x8.offset + i), kRomFont8x8[i]);
  }
  for (size_t i = 0; i < kRomFont8x14.size(); ++i) {
    m_.write8(kEgaFont8x14.segment, uint16_t(kEgaFont8x14.offset + i), kRomFont8x14[i]);
  }
  // Save-pointer table: video parameters, dynamic save area, two font
  // overrides and three reserved pointers.
  const FarPtr table = kEgaSavePointerTable;
  for (uint16_t i = 0; i < 7 * 4; ++i) m_.write8(table.segment, uint16_t(table.offset + i), 0);
  m_.writeFar(table.segment, table.offset, FarPtr{uint16_t(table.offset + 0x40), table.segment});
  if (egaSaveArea_) {
    m_.writeFar(table.segment, uint16_t(table.offset + 4), kEgaDynamicSaveArea);
    for (uint16_t i = 0; i < 256; ++i) m_.write8(kEgaDynamicSaveArea.segment, i, 0);
  }
  m_.writeFar(bda::kSegment, bda::kEgaSavePointer.offset, table);
  m_.setVector(0x43, kEgaFont8x14);
}

void VideoBios::loadDefaultPalette(uint8_t mode, bool onMono) {
  bool enhanced = hw_.ega()->kind() == AdapterKind::Ega64;
  const Palette* palette = &kStandardPalette;
  if (onMono) {
    palette = &kMonoPalette;
  } else if (enhanced && (mode <= 3 || mode == 0x10)) {
    palette = &kEnhancedPalette;
  }
  std::copy(palette->begin(), palette->end(), attributes_.begin());
  attributes_[ar::kModeControl] = onMono ? 0x0B : (mode >= 4 && mode != 7 ? 0x01 : 0x08);
  attributes_[ar::kOverscan] = 0;
  writeAttributes(attributes_.data(), 0, ar::kOverscan + 1);
  bool tall = onMono || mode == 0x10 || mode == 0x0F || (enhanced && mode <= 3);
  m_.setVector(0x43, tall ? kEgaFont8x14 : kEgaFont8x8);
}

// The BIOS keeps a copy of the palette registers (which cannot be read
// back) wherever the save-pointer table in force names a save area.
void VideoBios::recordPalette() {
  FarPtr table = m_.readFar(bda::kSegment, bda::kEgaSavePointer.offset);
  if (table.isNull()) return;
  FarPtr area = m_.readFar(table.segment, uint16_t(table.offset + 4));
  if (area.isNull()) return;
  for (uint16_t i = 0; i < ar::kPaletteCount; ++i) {
    m_.write8(area.segment, uint16_t(area.offset + i), attributes_[i]);
  }
  m_.write8(area.segment, uint16_t(area.offset + ar::kPaletteCount), attributes_[ar::kOverscan]);
}

void VideoBios::egaPaletteFunction(Regs& r) {
  auto& attr = attributes_;
  switch (r.al()) {
    case 0x00: {
      uint8_t reg = r.bl() & 0x0F;
      attr[reg] = uint8_t(r.bh() & 0x3F);
      writeAttribute(reg, attr[reg]);
      break;
    }
    case 0x01:
      attr[ar::kOverscan] = r.bh();
      writeAttribute(ar::kOverscan, attr[ar::kOverscan]);
      break;
    case 0x02:
      for (uint16_t i = 0; i < ar::kPaletteCount; ++i) attr[i] = m_.read8(r.es, uint16_t(r.dx + i));
      attr[ar::kOverscan] = m_.read8(r.es, uint16_t(r.dx + ar::kPaletteCount));
      writeAttributes(attr.data(), 0, ar::kPaletteCount);
      writeAttribute(ar::kOverscan, attr[ar::kOverscan]);
      break;
    case 0x03:
      attr[ar::kModeControl] = uint8_t((attr[ar::kModeControl] & ~0x08) | ((r.bl() & 1) << 3));
      writeAttribute(ar::kModeControl, attr[ar::kModeControl]);
      break;
    default: return;
  }
  recordPalette();
}

void VideoBios::egaInfo(Regs& r) {
  const EgaCard& ega = *hw_.ega();
  r.setBh(ega.onMonoDisplay() ? 1 : 0);
  r.setBl(uint8_t(ega.memoryKb() / 64 - 1));
  r.setCh(0);
  r.setCl(ega.switches());
}

}  // namespace pc
