// The paper of a printout: continuous pages of white paper that take ink
// dot by dot, held as the picture they become (pages one below the other,
// a grey gap between them).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/video/display_image.h"

namespace host {

// How much of each primary light a layer of ink lets through (256 = all).
struct Ink {
  uint16_t red = 256;
  uint16_t green = 256;
  uint16_t blue = 256;
};

// A stream that runs past the pages asked for. what() names the limit and
// dumpo-pc's option that raises it; a session command says its own word.
class PageLimitReached : public std::runtime_error {
 public:
  explicit PageLimitReached(int limit);
  int limit() const { return limit_; }
  // "the printout runs past N pages, the limit (raise it with HOW)"
  static std::string message(int limit, const std::string& how);

 private:
  int limit_;
};

class Paper {
 public:
  static constexpr int kDotsPerInch = 180;
  static constexpr int kWidth = 1530;        // 8.5 inch
  static constexpr int kPageHeight = 1980;   // 11 inch
  static constexpr int kPageGap = 8;         // grey rows between two pages
  static constexpr int kLeftMargin = 45;     // where the head's column 0 is, 1/4 inch in
  static constexpr uint32_t kPaperColour = 0xFFFFFF;
  static constexpr uint32_t kGapColour = 0x808080;

  explicit Paper(int maxPages) : maxPages_(maxPages) {}

  // One layer of ink over the rectangle of w x h paper dots whose top left
  // is x (from the left margin) and y (from the top of the first page).
  // Dots beside the paper are lost; a page is added when ink reaches it.
  // Throws PageLimitReached when the ink would land beyond the last page.
  void ink(int64_t x, int64_t y, int w, int h, Ink ink);

  int pages() const { return pages_; }

  // The picture of every page up to the last one with ink (at least one).
  pc::DisplayImage takePicture();

 private:
  void addPagesUpTo(int64_t page);
  void appendRows(int rows, uint32_t colour);
  uint32_t* row(int64_t y);

  int maxPages_;
  int pages_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace host
