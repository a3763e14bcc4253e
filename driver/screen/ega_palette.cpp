// Where the colour of an EGA pixel value comes from: the sixteen palette
// registers, which the hardware cannot read back, as the BIOS keeps them
// in its dynamic save area.
#include "driver/screen/geometry.h"

namespace dumpo {

std::optional<std::array<uint8_t, 16>> readEgaPalette(const DriverContext& ctx) {
  if (ctx.get(dv::egaColour) != 1) return std::nullopt;
  pc::FarPtr table = ctx.biosData().get(pc::bda::kEgaSavePointer);
  if (table.isNull()) return std::nullopt;
  // The second pointer of the save-pointer table is the dynamic save area.
  pc::FarPtr saveArea = ctx.m.readFar(table.segment, uint16_t(table.offset + 4));
  if (saveArea.isNull()) return std::nullopt;
  std::array<uint8_t, 16> palette{};
  bool filled = false;
  for (uint16_t i = 0; i < palette.size(); ++i) {
    palette[i] = ctx.m.read8(saveArea.segment, uint16_t(saveArea.offset + i));
    filled = filled || palette[i] != 0;
  }
  // A BIOS that never wrote its save area leaves it all zero.
  if (!filled) return std::nullopt;
  return palette;
}

uint8_t egaColourNumber(uint8_t value, bool sixtyFour, ColourForm form) {
  if (!sixtyFour) {
    // 16-colour palette value: bits 0-2 blue, green, red; bit 4 intensity.
    return uint8_t((value & 0x07) | ((value & 0x10) >> 1));
  }
  if (form == ColourForm::Graphic64) return uint8_t(value & 0x3F);
  // A 6-bit colour folded to 16: the primary bits, bright only when all
  // three secondary bits are set; 14h is the display's brown.
  if (value == 0x14) value = 0x06;
  uint8_t number = value & 0x07;
  if ((value & 0x38) == 0x38) number = uint8_t(number + 8);
  return number;
}

bool sixtyFourColourMode(const DriverContext& ctx) {
  uint8_t mode = ctx.get(dv::mode);
  return ctx.get(dv::ega64Colours) == 1 && (mode <= 3 || mode == 0x10);
}

}  // namespace dumpo
