// The video BIOS on graphics screens: pixels, painted characters, and
// characters recognised by comparing a cell with the glyphs.
#include <algorithm>
#include <array>

#include "platform/video/rom_fonts.h"
#include "platform/video/video_bios.h"

namespace pc {
namespace {

constexpr uint32_t kCgaMask = 0x3FFF;

uint32_t cgaOffset(uint16_t x, uint16_t y, int pixelsPerByte) {
  return (cgaRowOffset(y) + x / unsigned(pixelsPerByte)) & kCgaMask;
}

}  // namespace

uint8_t VideoBios::readPixel(uint8_t page, uint16_t x, uint16_t y) {
  const ModeInfo* info = modeInfo();
  if (!info) return 0;
  switch (info->layout) {
    case ModeLayout::Cga2Bit:
      return uint8_t((hw_.colourRam[cgaOffset(x, y, 4)] >> (6 - 2 * (x & 3))) & 3);
    case ModeLayout::Cga1Bit:
      return uint8_t((hw_.colourRam[cgaOffset(x, y, 8)] >> (7 - (x & 7))) & 1);
    case ModeLayout::Planar: {
      if (!hw_.egaPlanes()) return 0;
      uint32_t offset = planarOffset(*info, uint32_t(page) * info->pageSize, x, y);
      return hw_.egaPlanes()->pixel(offset, 7 - (x & 7));
    }
    case ModeLayout::Text: return 0;
  }
  return 0;
}

void VideoBios::writePixel(uint8_t page, uint16_t x, uint16_t y, uint8_t value) {
  const ModeInfo* info = modeInfo();
  if (!info) return;
  bool xorMode = value & 0x80;
  switch (info->layout) {
    case ModeLayout::Cga2Bit:
    case ModeLayout::Cga1Bit: {
      bool twoBit = info->layout == ModeLayout::Cga2Bit;
      int shift = twoBit ? 6 - 2 * (x & 3) : 7 - (x & 7);
      uint8_t bits = uint8_t((value & (twoBit ? 3 : 1)) << shift);
      uint8_t& byte = hw_.colourRam[cgaOffset(x, y, twoBit ? 4 : 8)];
      if (xorMode) {
        byte ^= bits;
      } else {
        byte = uint8_t((byte & ~((twoBit ? 3 : 1) << shift)) | bits);
      }
      return;
    }
    case ModeLayout::Planar: {
      if (!hw_.egaPlanes()) return;
      uint32_t offset = planarOffset(*info, uint32_t(page) * info->pageSize, x, y);
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      for (int p = 0; p < 4; ++p) {
        uint8_t& byte = hw_.egaPlanes()->planes[size_t(p)][offset];
        bool on = value >> p & 1;
        if (xorMode) {
          if (on) byte ^= bit;
        } else {
          byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
        }
      }
      return;
    }
    case ModeLayout::Text: return;
  }
}

void VideoBios::writePixelRow(uint8_t page, uint16_t y, const uint8_t* values, uint16_t count) {
  const ModeInfo* info = modeInfo();
  bool plain = std::none_of(values, values + count, [](uint8_t v) { return v & 0x80; });
  if (!info || info->layout != ModeLayout::Planar || !hw_.egaPlanes() || !plain) {
    for (uint16_t x = 0; x < count; ++x) writePixel(page, x, y, values[x]);
    return;
  }
  auto& planes = hw_.egaPlanes()->planes;
  for (uint16_t x0 = 0; x0 < count; x0 = uint16_t(x0 + 8)) {
    uint8_t mask = 0;
    std::array<uint8_t, 4> bits{};
    for (uint16_t i = 0; i < 8 && x0 + i < count; ++i) {
      uint8_t bit = uint8_t(0x80 >> i);
      mask |= bit;
      for (size_t p = 0; p < 4; ++p) {
        if (values[x0 + i] >> p & 1) bits[p] |= bit;
      }
    }
    uint32_t offset = planarOffset(*info, uint32_t(page) * info->pageSize, x0, y);
    for (size_t p = 0; p < 4; ++p) planes[p][offset] = uint8_t((planes[p][offset] & ~mask) | bits[p]);
  }
}

// EGA modes paint the 8x14 font when the BIOS data says so; CGA modes
// always paint 8x8.
int VideoBios::graphicsCellHeight() {
  const ModeInfo* info = modeInfo();
  return info->layout == ModeLayout::Planar && bda_.byte(bda::kCharHeight.offset) == 14 ? 14 : 8;
}

bool VideoBios::glyphRows(uint8_t ch, int height, uint8_t* rows) {
  const ModeInfo* info = modeInfo();
  if (info->layout == ModeLayout::Planar) {
    const uint8_t* font = height == 14 ? &kRomFont8x14[size_t(ch) * 14] : &kRomFont8x8[size_t(ch) * 8];
    std::copy(font, font + height, rows);
    return true;
  }
  if (ch < 0x80) {
    std::copy(&kRomFont8x8[size_t(ch) * 8], &kRomFont8x8[size_t(ch) * 8] + 8, rows);
    return true;
  }
  // The upper half comes from the table at vector 1Fh (GRAFTABL); with no
  // table there is no glyph (a PC BIOS would read the vector table itself).
  FarPtr table = m_.vector(0x1F);
  if (table.isNull()) return false;
  for (int r = 0; r < 8; ++r) rows[r] = m_.read8(table.segment, uint16_t(table.offset + (ch - 0x80) * 8 + r));
  return true;
}

void VideoBios::paintGlyph(uint8_t page, uint8_t col, uint8_t row, uint8_t ch, uint8_t colour) {
  int height = graphicsCellHeight();
  std::array<uint8_t, 14> rows{};
  if (!glyphRows(ch, height, rows.data())) rows.fill(0);
  bool xorMode = colour & 0x80;
  uint8_t fore = uint8_t(colour & 0x7F);
  uint16_t x0 = uint16_t(col * 8);
  uint16_t y0 = uint16_t(row * height);
  for (int r = 0; r < height; ++r) {
    for (int i = 0; i < 8; ++i) {
      bool on = rows[size_t(r)] & (0x80 >> i);
      uint16_t x = uint16_t(x0 + i), y = uint16_t(y0 + r);
      if (xorMode) {
        if (on) writePixel(page, x, y, uint8_t(0x80 | fore));
      } else {
        writePixel(page, x, y, on ? fore : 0);
      }
    }
  }
}

uint8_t VideoBios::recogniseGlyph(uint8_t page, uint8_t col, uint8_t row) {
  int height = graphicsCellHeight();
  std::array<uint8_t, 14> cell{};
  for (int r = 0; r < height; ++r) {
    uint8_t bits = 0;
    for (int i = 0; i < 8; ++i) {
      if (readPixel(page, uint16_t(col * 8 + i), uint16_t(row * height + r))) bits |= uint8_t(0x80 >> i);
    }
    cell[size_t(r)] = bits;
  }
  std::array<uint8_t, 14> glyph{};
  for (int ch = 0; ch < 256; ++ch) {
    if (!glyphRows(uint8_t(ch), height, glyph.data())) break;
    if (std::equal(cell.begin(), cell.begin() + height, glyph.begin())) return uint8_t(ch);
  }
  return 0;
}

void VideoBios::scrollGraphics(bool up, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom,
                               uint8_t right) {
  int height = graphicsCellHeight();
  uint8_t page = bda_.byte(bda::kActivePage);
  int rowsInWindow = bottom - top + 1;
  if (lines == 0 || lines > rowsInWindow) lines = uint8_t(rowsInWindow);
  int y0 = top * height, y1 = (bottom + 1) * height;  // [y0, y1)
  int shift = lines * height;
  int x0 = left * 8, x1 = (right + 1) * 8;
  for (int i = 0; i < y1 - y0; ++i) {
    int y = up ? y0 + i : y1 - 1 - i;
    int from = up ? y + shift : y - shift;
    bool inside = up ? from < y1 : from >= y0;
    for (int x = x0; x < x1; ++x) {
      uint8_t v = inside ? readPixel(page, uint16_t(x), uint16_t(from)) : uint8_t(fill & 0x0F);
      writePixel(page, uint16_t(x), uint16_t(y), v);
    }
  }
}

}  // namespace pc
