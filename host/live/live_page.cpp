#include "host/live/live_page.h"

#include <algorithm>
#include <exception>

#include "host/live/live_printers.h"

namespace host::live {

PageView::PageView(LiveClock& clock, DrawPaper draw) : clock_(clock), draw_(std::move(draw)) {}

bool PageView::drawnAlready(const PrinterPaper& paper) const {
  return tried_ && tried_->port == paper.port && tried_->bytes == paper.bytes && tried_->pins == paper.pins;
}

// The renderer's own word on the page size: blank paper is one page.
int PageView::pageHeight(int pins) {
  auto it = pageHeights_.find(pins);
  if (it == pageHeights_.end()) {
    PrintoutOptions options;
    options.pins = pins;
    it = pageHeights_.emplace(pins, draw_({}, options).height).first;
  }
  return it->second;
}

std::optional<std::string> PageView::update(const PrinterPaper& paper) {
  if (drawnAlready(paper) || clock_.nowMs() < nextDrawMs_) return std::nullopt;
  uint64_t started = clock_.nowMs();
  tried_ = PrinterPaper{paper.port, paper.bytes, paper.pins, {}};
  std::optional<std::string> failure;
  try {
    PrintoutOptions options;
    options.pins = paper.pins;
    int height = pageHeight(paper.pins);
    std::string bytes = paper.read ? paper.read() : std::string();
    page_.image = lastPageOf(draw_(bytes, options), height);
    page_.port = paper.port;
    page_.bytes = paper.bytes;
    ++page_.serial;
  } catch (const std::exception& e) {
    failure = portName(paper.port) + "'s page: " + e.what();
  }
  uint64_t took = clock_.nowMs() - started;
  nextDrawMs_ = clock_.nowMs() + std::max(kMinIntervalMs, kCostFactor * took);
  return failure;
}

pc::DisplayImage lastPageOf(const pc::DisplayImage& paper, int pageHeight) {
  if (pageHeight <= 0 || paper.height <= pageHeight) return paper;
  pc::DisplayImage page;
  page.width = paper.width;
  page.height = pageHeight;
  auto from = paper.rgb.begin() + ptrdiff_t(size_t(paper.height - pageHeight) * size_t(paper.width));
  page.rgb.assign(from, paper.rgb.end());
  return page;
}

}  // namespace host::live
