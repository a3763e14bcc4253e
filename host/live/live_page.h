// The printer's page beside the screen: the last page of its paper as the
// printout renderer draws it, drawn again as bytes arrive. Drawing a page
// costs tens of milliseconds on the front end's thread, so it is done only
// when the count of bytes changed, and at most a few times a second.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/live/live_clock.h"
#include "host/printout.h"
#include "platform/bios/bios.h"
#include "platform/video/display_image.h"

namespace host::live {

// What a page is drawn from.
struct PrinterPaper {
  pc::PortName port = pc::PortName::Lpt1;
  uint64_t bytes = 0;  // how many the printer took so far
  int pins = 24;       // of the driver build that sent them
  // The bytes themselves, read between hand-offs; asked for only when the
  // page is drawn.
  std::function<std::string()> read;
};

using DrawPaper = std::function<pc::DisplayImage(std::string_view, const PrintoutOptions&)>;

struct PagePicture {
  pc::DisplayImage image;  // one page; empty before the first drawing
  pc::PortName port = pc::PortName::Lpt1;
  uint64_t bytes = 0;   // the count drawn
  uint64_t serial = 0;  // one more with every drawing
};

class PageView {
 public:
  // The least time between two drawings; a drawing that took long waits
  // kCostFactor times its own time, so drawing never takes more than a
  // fifth of the front end's time.
  static constexpr uint64_t kMinIntervalMs = 250;
  static constexpr uint64_t kCostFactor = 4;

  explicit PageView(LiveClock& clock, DrawPaper draw = drawPrintout);

  // Draws the page of `paper` when it differs from the one drawn (port,
  // count, pins) and the wait since the last drawing is over. The reason
  // when the renderer failed; the page drawn before stays.
  std::optional<std::string> update(const PrinterPaper& paper);
  const PagePicture& page() const { return page_; }

 private:
  bool drawnAlready(const PrinterPaper& paper) const;
  int pageHeight(int pins);

  LiveClock& clock_;
  DrawPaper draw_;
  PagePicture page_;
  std::optional<PrinterPaper> tried_;  // the last paper drawn or failed (without `read`)
  uint64_t nextDrawMs_ = 0;
  std::map<int, int> pageHeights_;  // by pins: the height of blank paper
};

// The last `pageHeight` rows of `paper` (pages stand one below the other):
// all of it when it is not taller.
pc::DisplayImage lastPageOf(const pc::DisplayImage& paper, int pageHeight);

}  // namespace host::live
