#include "platform/video/pixel_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "platform/video/rom_fonts.h"

namespace pc {

namespace {

// Glyph rows (one byte a row) -> the code that draws them; where several
// codes share a glyph, the lowest printable one wins.
class GlyphIndex {
 public:
  explicit GlyphIndex(int height) {
    const uint8_t* font = height == 8 ? kRomFont8x8.data() : kRomFont8x14.data();
    for (int pass = 0; pass < 2; ++pass) {
      for (int code = 0; code < 256; ++code) {
        bool printable = code >= 0x21 && code != 0x7F && code != 0xFF;
        if (printable != (pass == 0)) continue;
        std::string rows(reinterpret_cast<const char*>(font + code * height), size_t(height));
        // A blank glyph has no ink to match: such a cell reads as a blank.
        if (rows.find_first_not_of('\0') == std::string::npos) continue;
        codes_.emplace(rows, uint8_t(code));
      }
    }
  }
  std::optional<uint8_t> find(const std::string& rows) const {
    auto it = codes_.find(rows);
    return it == codes_.end() ? std::nullopt : std::optional<uint8_t>(it->second);
  }

 private:
  std::unordered_map<std::string, uint8_t> codes_;
};

const GlyphIndex& glyphs(int height) {
  static const GlyphIndex eight(8), fourteen(14);
  return height == 8 ? eight : fourteen;
}

uint32_t dotAt(const DisplayImage& image, const CellGrid& grid, int x0, int y0, int dot, int row) {
  return image.rgb[size_t(y0 + row) * size_t(image.width) + size_t(x0 + dot * grid.dotWidth)];
}

// The rows of the cell's first eight dots with the dots of colour `ink` set.
std::string cellRows(const DisplayImage& image, const CellGrid& grid, int x0, int y0, uint32_t ink) {
  std::string rows;
  for (int row = 0; row < grid.height; ++row) {
    uint8_t bits = 0;
    for (int dot = 0; dot < 8; ++dot) {
      if (dotAt(image, grid, x0, y0, dot, row) == ink) bits = uint8_t(bits | 0x80 >> dot);
    }
    rows += char(bits);
  }
  return rows;
}

// The code of the glyph in the cell, 20h for a blank or no match.
uint8_t readCell(const DisplayImage& image, const CellGrid& grid, int x0, int y0) {
  std::array<uint32_t, 2> colours{};
  std::array<int, 2> counts{};
  int distinct = 0;
  for (int row = 0; row < grid.height; ++row) {
    for (int dot = 0; dot < grid.width; ++dot) {
      uint32_t c = dotAt(image, grid, x0, y0, dot, row);
      int slot = distinct > 0 && colours[0] == c ? 0 : distinct > 1 && colours[1] == c ? 1 : -1;
      if (slot < 0) {
        if (distinct == 2) return 0x20;  // three colours: no character
        slot = distinct++;
        colours[size_t(slot)] = c;
      }
      ++counts[size_t(slot)];
    }
  }
  if (distinct < 2) return 0x20;
  // The ink is more likely the colour with fewer dots; try it first.
  int first = counts[0] <= counts[1] ? 0 : 1;
  for (int ink : {first, 1 - first}) {
    // A ninth column is background, never ink.
    if (grid.width > 8 && dotAt(image, grid, x0, y0, 8, 0) == colours[size_t(ink)]) continue;
    std::string rows = cellRows(image, grid, x0, y0, colours[size_t(ink)]);
    if (auto code = glyphs(grid.height).find(rows)) return *code;
  }
  return 0x20;
}

}  // namespace

std::vector<std::string> readTextFromPixels(const DisplayImage& image, CellGrid grid) {
  std::vector<std::string> lines;
  const int cellPixels = grid.width * grid.dotWidth;
  for (int y = 0; y + grid.height <= image.height; y += grid.height) {
    std::string line;
    for (int x = 0; x + cellPixels <= image.width; x += cellPixels) line += char(readCell(image, grid, x, y));
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pc
