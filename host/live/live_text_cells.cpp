#include "host/live/live_text_cells.h"

#include <algorithm>

#include "platform/guest/bios_data.h"

namespace host::live {

namespace {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kEquipmentDisplayBits = 0x30;  // 30h: the monochrome display
constexpr uint8_t kEgaInactiveBit = 0x08;  // kEgaInfo: the EGA is not the active display
constexpr uint8_t kBlinkEnableBit = 0x20;  // kModeSelect
constexpr int kBiosRows = 25;
// A program may leave anything in the BIOS data area: the screen is never
// taken larger than an adapter's text can be.
constexpr int kMostColumns = 80;
constexpr int kMostRows = 50;

int egaRows(pc::guest::SegmentView bios) {
  uint8_t info = bios.get(pc::bda::kEgaInfo);
  if (info == 0 || (info & kEgaInactiveBit)) return kBiosRows;
  return bios.get(pc::bda::kRowsMinusOne) + 1;
}

}  // namespace

bool monochromeDisplayActive(pc::Machine& machine) {
  uint16_t equipment = pc::bda::biosData(machine).get(pc::bda::kEquipment);
  return (equipment & kEquipmentDisplayBits) == kEquipmentDisplayBits;
}

int activeTextRows(pc::Machine& machine) {
  int rows = monochromeDisplayActive(machine) ? kBiosRows : egaRows(pc::bda::biosData(machine));
  return std::clamp(rows, 1, kMostRows);
}

std::optional<TextScreen> readTextScreen(pc::Pc& pc) {
  if (pc.video().imageFormat()) return std::nullopt;
  pc::Machine& m = pc.machine();
  pc::guest::SegmentView bios = pc::bda::biosData(m);
  TextScreen s;
  s.monochrome = monochromeDisplayActive(m);
  s.columns = std::clamp<int>(bios.get(pc::bda::kColumns), 1, kMostColumns);
  s.rows = activeTextRows(m);
  s.blinkBit = s.monochrome || (bios.get(pc::bda::kModeSelect) & kBlinkEnableBit) != 0;
  s.colours = pc.video().colourTextColours();
  uint16_t segment = s.monochrome ? kMonoSegment : kColourSegment;
  uint16_t start = bios.get(pc::bda::kPageStart);
  s.cells.resize(size_t(s.columns) * size_t(s.rows));
  for (size_t i = 0; i < s.cells.size(); ++i) {
    auto offset = uint16_t(start + i * 2);
    s.cells[i] = TextCell{m.read8(segment, offset), m.read8(segment, uint16_t(offset + 1))};
  }
  return s;
}

std::optional<pc::CellGrid> graphicsCellGrid(pc::Pc& pc, int pictureWidth) {
  std::optional<pc::ImageFormat> format = pc.video().imageFormat();
  if (!format || format->width <= 0) return std::nullopt;
  // 8 x 14 on the 350-line screens, 8 x 8 on the 200-line ones, 9 x 14 on
  // the Hercules page; a 320-dot mode's picture shows each dot twice.
  pc::CellGrid grid;
  grid.height = format->height >= 348 ? 14 : 8;
  grid.width = format->width == 720 ? 9 : 8;
  grid.dotWidth = std::max(1, pictureWidth / format->width);
  return grid;
}

}  // namespace host::live
