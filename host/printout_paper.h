// The paper of a printout: sheets of white paper that take ink dot by dot,
// each held as the densities of the ribbon's inks on its dots until the head
// has left it, then handed on as the picture it becomes.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/printout_dot.h"
#include "host/printout_ink.h"
#include "platform/video/display_image.h"

namespace host {

// A paper the printer takes, by its name on the command line.
struct PaperFormat {
  const char* name;
  double widthInches;
  double lengthInches;  // of a sheet, and the printer's page length at power-on
  int leftMargin;       // where the head's column 0 is, in 1/720 inch from the left edge
  bool tractorStrips;   // continuous form: a strip of feed holes down either side
};

// fanfold (240 mm continuous form of 12-inch sheets), a4, letter; nullptr
// for another name.
const PaperFormat* paperFormat(std::string_view name);
// "fanfold, a4 or letter", for messages.
std::string paperNames();

// The resolutions a printout is drawn in, in dots per inch.
bool isPrintoutResolution(int dpi);
// "90, 180, 360 or 720", for messages.
std::string printoutResolutions();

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
  // Positions on the paper as the head gives them: columns of 1/720 inch
  // from the head's column 0, rows of 1/1080 inch from the top of the first
  // sheet.
  static constexpr int kColumnsPerInch = 720;
  static constexpr int kRowsPerInch = 1080;
  static constexpr uint32_t kPaperColour = 0xFFFFFF;

  // Takes each sheet once the head has left it, in order.
  using SheetSink = std::function<void(pc::DisplayImage&& sheet)>;

  Paper(const PaperFormat& format, int dpi, int maxPages, SheetSink sink);

  // Each way of putting ink on paper below loses the ink beside the paper
  // and on a sheet the head has left, and throws PageLimitReached when it
  // lands past the last page.

  // One layer of ink over the head rectangle [x0, x1) x [y0, y1), at least
  // one paper dot, with hard edges.
  void ink(int64_t x0, int64_t x1, int64_t y0, int64_t y1, Ink ink);
  // One pin's dot, centred on head column x, row y (to the nearest eighth
  // of a paper dot). `dot` is made for this paper's dpi.
  void strike(int64_t x, int64_t y, const DotStamps& dot, Ink ink);
  // Ink through a mask of paper dots whose top left corner is the paper
  // dot at head column x, row y; a mask that runs past the sheet's foot
  // is cut there.
  void inkThrough(int64_t x, int64_t y, const Coverage& mask, Ink ink);

  // Hands over every sheet not yet handed over up to the last one with ink
  // (at least one sheet); returns how many sheets there were.
  int finish();

  int dpi() const { return dpi_; }
  int widthDots() const { return width_; }
  int sheetDots() const { return sheetHeight_; }
  int64_t sheetRows() const { return sheetRows_; }  // a sheet's length in head rows
  int64_t columnsAcross() const;                    // head columns from column 0 to the right edge

 private:
  void inkOnSheet(int64_t sheet, int64_t x0, int64_t x1, int64_t y0, int64_t y1, Ink ink);
  // The mask with its top left corner on paper dot (left, top) of `sheet`.
  void maskOnSheet(int64_t sheet, int64_t left, int64_t top, const Coverage& mask, Ink ink);
  void moveToSheet(int64_t sheet);
  void startSheet();
  void handOn();
  void drawTractorStrips();
  int64_t dotColumn(int64_t column) const;
  int64_t dotRow(int64_t row) const;

  const PaperFormat& format_;
  int dpi_;
  int maxPages_;
  SheetSink sink_;
  int width_;
  int sheetHeight_;
  int64_t sheetRows_;
  int64_t sheet_ = -1;  // the sheet held in dots_, -1 before the first
  // The sheet's dots row by row: InkDensities until it is handed on, then
  // turned in place into the 0xRRGGBB of its picture.
  std::vector<uint32_t> dots_;
  InkAmounts amounts_;
};

// The pages of a printout in one picture, one below the other, as wide as
// its sheets (a Paper hands over at least one).
class PaperPicture {
 public:
  Paper::SheetSink sink();
  pc::DisplayImage take();

 private:
  pc::DisplayImage picture_;
};

}  // namespace host
