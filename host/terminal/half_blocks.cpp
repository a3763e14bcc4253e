/*
 * Scales a picture down or up to terminal cells by giving each dot a block of source pixels and
 * taking that block's commonest colour. The size is fixed first, in square dots, and two rows of
 * dots then fill one row of cells as its upper and lower colours.
 */
#include "host/terminal/half_blocks.h"

#include <algorithm>
#include <utility>

namespace host::terminal {

namespace {

struct Span {
  int first;
  int end;  // past the last
};

// The picture's pixels under dot `i` of `dots`: at least one.
Span spanOf(int i, int dots, int pixels) {
  int first = int(int64_t(i) * pixels / dots);
  // 200 pixels on 48 dots give dot 0 the pixels 0 to 3. When enlarging, neighbouring dots share a
  // pixel: 2 pixels on 4 dots give 0, 0, 1, 1.
  int end = std::max(first + 1, int(int64_t(i + 1) * pixels / dots));
  return {first, std::min(end, pixels)};
}

// The colour most pixels of the block have; the first seen of equals.
uint32_t mostOf(const pc::DisplayImage& p, Span xs, Span ys, std::vector<std::pair<uint32_t, int>>& counts) {
  counts.clear();
  for (int y = ys.first; y < ys.end; ++y) {
    const uint32_t* line = &p.rgb[size_t(y) * size_t(p.width)];
    for (int x = xs.first; x < xs.end; ++x) {
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == line[x]; });
      if (it == counts.end()) {
        counts.emplace_back(line[x], 1);
      } else {
        ++it->second;
      }
    }
  }
  // counts is never empty here, since each span holds at least one pixel.
  auto best = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  return best->first;
}

}  // namespace

HalfBlockPicture halfBlocks(const pc::DisplayImage& picture, int columns, int rows) {
  HalfBlockPicture h;
  if (picture.width <= 0 || picture.height <= 0 || columns <= 0 || rows <= 0) return h;
  // In square dots: `columns` wide, two a row high.
  int width = std::min(columns, rows * 2 * 4 / 3);
  // For 80x24 cells the width is min(80, 64) = 64 and the height 48 dots, so 24 rows with 8
  // columns free on the left.
  int height = std::min(rows * 2, width * 3 / 4);
  h.columns = width;
  // A width of 1 gives height 0, yet one row must remain, as spanOf divides by dotRows.
  h.rows = std::max(1, height / 2);
  int dotRows = h.rows * 2;
  h.left = (columns - h.columns) / 2;
  h.top = (rows - h.rows) / 2;
  h.upper.resize(size_t(h.columns) * size_t(h.rows));
  h.lower.resize(h.upper.size());
  std::vector<std::pair<uint32_t, int>> counts;
  for (int row = 0; row < h.rows; ++row) {
    Span top = spanOf(row * 2, dotRows, picture.height);
    Span bottom = spanOf(row * 2 + 1, dotRows, picture.height);
    for (int col = 0; col < h.columns; ++col) {
      Span xs = spanOf(col, h.columns, picture.width);
      size_t at = size_t(row) * size_t(h.columns) + size_t(col);
      h.upper[at] = mostOf(picture, xs, top, counts);
      h.lower[at] = mostOf(picture, xs, bottom, counts);
    }
  }
  return h;
}

}  // namespace host::terminal
