#include "host/printout_paper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace host {

namespace {

// Continuous form is 240 mm wide between its outer edges, with strips of
// feed holes half an inch wide down either side; the head's column 0 stands
// a fifth of an inch inside the left strip. Cut sheets start a quarter inch
// in, so that eight inches of print fit on either.
constexpr std::array<PaperFormat, 3> kFormats{{
    {"fanfold", 240 / 25.4, 12, 504, true},
    {"a4", 210 / 25.4, 297 / 25.4, 180, false},
    {"letter", 8.5, 11, 180, false},
}};

constexpr std::array<int, 4> kResolutions{90, 180, 360, 720};

// The feed holes: 5/32 inch across, half an inch apart, centred a quarter
// inch from the edge, and the perforation that tears the strip off half an
// inch in. The holes show the desk under the paper.
constexpr double kHolePitch = 0.5;
constexpr double kHoleDiameter = 5.0 / 32;
constexpr double kHoleCentre = 0.25;
constexpr double kPerforation = 0.5;
constexpr uint32_t kHoleColour = 0xC8C8C8;
constexpr uint32_t kPerforationColour = 0xE4E4E4;

uint32_t filtered(uint32_t rgb, Ink ink) {
  uint32_t r = ((rgb >> 16) & 0xFF) * ink.red >> 8;
  uint32_t g = ((rgb >> 8) & 0xFF) * ink.green >> 8;
  uint32_t b = (rgb & 0xFF) * ink.blue >> 8;
  return (r << 16) | (g << 8) | b;
}

int dots(double inches, int dpi) { return int(std::lround(inches * dpi)); }

}  // namespace

const PaperFormat* paperFormat(std::string_view name) {
  for (const PaperFormat& f : kFormats) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

std::string paperNames() { return "fanfold, a4 or letter"; }

bool isPrintoutResolution(int dpi) {
  return std::find(kResolutions.begin(), kResolutions.end(), dpi) != kResolutions.end();
}

std::string printoutResolutions() { return "90, 180, 360 or 720"; }

PageLimitReached::PageLimitReached(int limit)
    : std::runtime_error(message(limit, "--max-pages N")), limit_(limit) {}

std::string PageLimitReached::message(int limit, const std::string& how) {
  return "the printout runs past " + std::to_string(limit) + (limit == 1 ? " page" : " pages") +
         ", the limit (raise it with " + how + ")";
}

Paper::Paper(const PaperFormat& format, int dpi, int maxPages, SheetSink sink)
    : format_(format),
      dpi_(dpi),
      maxPages_(maxPages),
      sink_(std::move(sink)),
      width_(dots(format.widthInches, dpi)),
      sheetHeight_(dots(format.lengthInches, dpi)),
      sheetRows_(std::llround(format.lengthInches * kRowsPerInch)) {}

int64_t Paper::columnsAcross() const {
  return std::llround(format_.widthInches * kColumnsPerInch) - format_.leftMargin;
}

int64_t Paper::dotColumn(int64_t column) const {
  return (column + format_.leftMargin) * dpi_ / kColumnsPerInch;
}

int64_t Paper::dotRow(int64_t row) const { return row * dpi_ / kRowsPerInch; }

void Paper::startSheet() {
  pixels_.assign(size_t(width_) * size_t(sheetHeight_), kPaperColour);
  if (format_.tractorStrips) drawTractorStrips();
}

void Paper::drawTractorStrips() {
  const double radius = kHoleDiameter * dpi_ / 2;
  const int pitch = dots(kHolePitch, dpi_);
  for (double centreX : {kHoleCentre * dpi_, format_.widthInches * dpi_ - kHoleCentre * dpi_}) {
    for (int centreY = pitch / 2; centreY < sheetHeight_; centreY += pitch) {
      for (int y = int(centreY - radius); y <= int(centreY + radius) + 1; ++y) {
        for (int x = int(centreX - radius); x <= int(centreX + radius) + 1; ++x) {
          double dx = x + 0.5 - centreX, dy = y + 0.5 - centreY;
          if (x < 0 || x >= width_ || y < 0 || y >= sheetHeight_) continue;
          if (dx * dx + dy * dy <= radius * radius) pixels_[size_t(y) * size_t(width_) + size_t(x)] = kHoleColour;
        }
      }
    }
  }
  // The perforation: a dash of a dot in every three.
  for (int x : {dots(kPerforation, dpi_), width_ - dots(kPerforation, dpi_) - 1}) {
    for (int y = 0; y < sheetHeight_; y += 3) pixels_[size_t(y) * size_t(width_) + size_t(x)] = kPerforationColour;
  }
}

// Sheets the head has left go to the sink, blank ones between too.
void Paper::moveToSheet(int64_t sheet) {
  if (sheet == sheet_) return;
  // The limit guards the memory of the pictures; it can be raised where
  // the printout is asked for.
  if (sheet >= maxPages_) throw PageLimitReached(maxPages_);
  while (sheet_ < sheet) {
    if (sheet_ >= 0) {
      pc::DisplayImage done{width_, sheetHeight_, std::move(pixels_)};
      sink_(std::move(done));
    }
    ++sheet_;
    startSheet();
  }
}

void Paper::ink(int64_t x0, int64_t x1, int64_t y0, int64_t y1, Ink ink) {
  if (y0 < 0 || y1 <= y0 || x1 <= x0) return;
  // Sheet by sheet, each counted from its own top edge, so that the dots
  // of a sheet whose length is no whole number of dots do not drift.
  while (y0 < y1) {
    const int64_t sheet = y0 / sheetRows_;
    const int64_t end = std::min(y1, (sheet + 1) * sheetRows_);
    if (sheet >= sheet_) inkOnSheet(sheet, x0, x1, y0 - sheet * sheetRows_, end - sheet * sheetRows_, ink);
    y0 = end;
  }
}

void Paper::inkOnSheet(int64_t sheet, int64_t x0, int64_t x1, int64_t y0, int64_t y1, Ink ink) {
  const int64_t left = dotColumn(x0), top = dotRow(y0);
  const int64_t right = std::max(dotColumn(x1), left + 1);
  const int64_t bottom = std::min<int64_t>(std::max(dotRow(y1), top + 1), sheetHeight_);
  const int64_t clippedLeft = std::max<int64_t>(left, 0), clippedRight = std::min<int64_t>(right, width_);
  if (clippedLeft >= clippedRight || top >= bottom) return;
  moveToSheet(sheet);
  for (int64_t r = top; r < bottom; ++r) {
    uint32_t* line = pixels_.data() + r * width_;
    for (int64_t c = clippedLeft; c < clippedRight; ++c) line[c] = filtered(line[c], ink);
  }
}

int Paper::finish() {
  if (sheet_ < 0) moveToSheet(0);
  pc::DisplayImage last{width_, sheetHeight_, std::move(pixels_)};
  sink_(std::move(last));
  const int sheets = int(sheet_ + 1);
  sheet_ = -1;
  pixels_.clear();
  return sheets;
}

Paper::SheetSink PaperPicture::sink() {
  return [this](pc::DisplayImage&& sheet) {
    pixels_.insert(pixels_.end(), sheet.rgb.begin(), sheet.rgb.end());
    rows_ += sheet.height;
  };
}

pc::DisplayImage PaperPicture::take(int width) {
  pc::DisplayImage image{width, rows_, std::move(pixels_)};
  pixels_.clear();
  rows_ = 0;
  return image;
}

}  // namespace host
