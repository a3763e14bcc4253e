// The paper of a printout: continuous pages of white paper that take ink
// dot by dot, held as the picture they become (pages one below the other,
// a grey gap between them).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/display_image.h"

namespace host {

// How much of each primary light a layer of ink lets through (256 = all).
struct Ink {
  uint16_t red = 256;
  uint16_t green = 256;
  uint16_t blue = 256;
};

class Paper {
 public:
  static constexpr int kDotsPerInch = 180;
  static constexpr int kWidth = 1530;        // 8.5 inch
  static constexpr int kPageHeight = 1980;   // 11 inch
  static constexpr int kPageGap = 8;         // grey rows between two pages
  static constexpr int kLeftMargin = 45;     // where the head's column 0 is, 1/4 inch in
  static constexpr uint32_t kPaperColor = 0xFFFFFF;
  static constexpr uint32_t kGapColor = 0x808080;

  explicit Paper(int maxPages) : maxPages_(maxPages) {}

  // One layer of ink over the rectangle of w x h paper dots whose top left
  // is x (from the left margin) and y (from the top of the first page).
  // Dots beside the paper are lost; a page is added when ink reaches it.
  // Throws std::runtime_error when the ink would land beyond the last page.
  void ink(int64_t x, int64_t y, int w, int h, Ink ink);

  int pages() const { return pages_; }

  // The picture of every page up to the last one with ink (at least one).
  pc::DisplayImage takePicture();

 private:
  void addPagesUpTo(int64_t page);
  uint32_t* row(int64_t y);

  int maxPages_;
  int pages_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace host
