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

void Paper::addPagesUpTo(int64_t page) {
  if (page >= maxPages_) {
    throw std::runtime_error("the printout is longer than " + std::to_string(maxPages_) +
                             " pages");
  }
  while (pages_ <= page) {
    if (pages_ > 0) pixels_.insert(pixels_.end(), size_t(kPageGap) * kWidth, kGapColor);
    pixels_.insert(pixels_.end(), size_t(kPageHeight) * kWidth, kPaperColor);
    ++pages_;
  }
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
