#include "host/printout_paper.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace host {

namespace {

constexpr int kPageStride = Paper::kPageHeight + Paper::kPageGap;

uint32_t filtered(uint32_t rgb, Ink ink) {
  uint32_t r = ((rgb >> 16) & 0xFF) * ink.red >> 8;
  uint32_t g = ((rgb >> 8) & 0xFF) * ink.green >> 8;
  uint32_t b = (rgb & 0xFF) * ink.blue >> 8;
  return (r << 16) | (g << 8) | b;
}

}  // namespace

PageLimitReached::PageLimitReached(int limit)
    : std::runtime_error(message(limit, "--max-pages N")), limit_(limit) {}

std::string PageLimitReached::message(int limit, const std::string& how) {
  return "the printout runs past " + std::to_string(limit) + (limit == 1 ? " page" : " pages") +
         ", the limit (raise it with " + how + ")";
}

void Paper::addPagesUpTo(int64_t page) {
  // The limit guards the memory of the picture; it can be raised where
  // the printout is asked for.
  if (page >= maxPages_) throw PageLimitReached(maxPages_);
  while (pages_ <= page) {
    if (pages_ > 0) appendRows(kPageGap, kGapColour);
    appendRows(kPageHeight, kPaperColour);
    ++pages_;
  }
}

// Row by row as copies of one: a block copy per row, where filling pixel
// by pixel costs a compare each in the coverage-instrumented fuzzing build
// and made a blank page cost it ten milliseconds.
void Paper::appendRows(int rows, uint32_t colour) {
  const std::vector<uint32_t> line(size_t(kWidth), colour);
  const size_t needed = pixels_.size() + size_t(rows) * kWidth;
  if (needed > pixels_.capacity()) pixels_.reserve(std::max(needed, 2 * pixels_.capacity()));
  for (int r = 0; r < rows; ++r) pixels_.insert(pixels_.end(), line.begin(), line.end());
}

uint32_t* Paper::row(int64_t y) {
  int64_t page = y / kPageHeight;
  addPagesUpTo(page);
  int64_t pictureRow = page * kPageStride + y % kPageHeight;
  return pixels_.data() + pictureRow * kWidth;
}

void Paper::ink(int64_t x, int64_t y, int w, int h, Ink ink) {
  int64_t left = std::max<int64_t>(x + kLeftMargin, 0);
  int64_t right = std::min<int64_t>(x + kLeftMargin + w, kWidth);
  if (left >= right || y < 0 || h <= 0) return;
  for (int64_t r = y; r < y + h; ++r) {
    uint32_t* line = row(r);
    for (int64_t c = left; c < right; ++c) line[c] = filtered(line[c], ink);
  }
}

pc::DisplayImage Paper::takePicture() {
  if (pages_ == 0) addPagesUpTo(0);
  pc::DisplayImage image;
  image.width = kWidth;
  image.height = pages_ * kPageStride - kPageGap;
  image.rgb = std::move(pixels_);
  pixels_.clear();
  pages_ = 0;
  return image;
}

}  // namespace host
