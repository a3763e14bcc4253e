#include "host/printout_paper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// A dot's place to the nearest eighth of a paper dot, as the masks of a
// pin's dot are made: `position` in units of which `perInch` make an inch.
int64_t eighths(int64_t position, int dpi, int perInch) {
  return (position * dpi * DotStamps::kPhases + perInch / 2) / perInch;
}

static_assert(int64_t(13 * Paper::kRowsPerInch) * 720 * DotStamps::kPhases < INT32_MAX,
              "a row of the longest sheet in eighths of a dot at 720 dpi fits 32 bits");

int dots(double inches, int dpi) { return int(std::lround(inches * dpi)); }

// "a, b or c", for the messages that list what a table holds.
std::string listed(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace

const PaperFormat* paperFormat(std::string_view name) {
  for (const PaperFormat& f : kFormats) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

std::string paperNames() {
  std::vector<std::string> names;
  for (const PaperFormat& f : kFormats) names.emplace_back(f.name);
  return listed(names);
}

bool isPrintoutResolution(int dpi) {
  return std::find(kResolutions.begin(), kResolutions.end(), dpi) != kResolutions.end();
}

std::string printoutResolutions() {
  std::vector<std::string> numbers;
  for (int dpi : kResolutions) numbers.push_back(std::to_string(dpi));
  return listed(numbers);
}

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

void Paper::startSheet() { dots_.assign(size_t(width_) * size_t(sheetHeight_), 0); }

// The sheet's inks become its colours; the feed holes, where there is no
// paper to take ink, go over them.
void Paper::handOn() {
  inkToColours(dots_);
  if (format_.tractorStrips) drawTractorStrips();
  pc::DisplayImage done{width_, sheetHeight_, std::move(dots_)};
  sink_(std::move(done));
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
          if (dx * dx + dy * dy <= radius * radius) dots_[size_t(y) * size_t(width_) + size_t(x)] = kHoleColour;
        }
      }
    }
  }
  // The perforation: a dash of a dot in every three, where no ink hides it.
  for (int x : {dots(kPerforation, dpi_), width_ - dots(kPerforation, dpi_) - 1}) {
    for (int y = 0; y < sheetHeight_; y += 3) {
      uint32_t& dot = dots_[size_t(y) * size_t(width_) + size_t(x)];
      if (dot == kPaperColour) dot = kPerforationColour;
    }
  }
}

// Sheets the head has left go to the sink, blank ones between too.
void Paper::moveToSheet(int64_t sheet) {
  if (sheet == sheet_) return;
  // The limit guards the memory of the pictures; it can be raised where
  // the printout is asked for.
  if (sheet >= maxPages_) throw PageLimitReached(maxPages_);
  while (sheet_ < sheet) {
    if (sheet_ >= 0) handOn();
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
  const InkDensities amount = inkAmount(ink, 255);
  for (int64_t r = top; r < bottom; ++r) {
    uint32_t* line = dots_.data() + r * width_;
    for (int64_t c = clippedLeft; c < clippedRight; ++c) line[c] = saturatingAdd(line[c], amount);
  }
}

void Paper::strike(int64_t x, int64_t y, const DotStamps& dot, Ink ink) {
  if (x < -format_.leftMargin || y < 0) return;
  // Most strikes land on the sheet in hand: no division to find it.
  const int64_t sheetTop = sheet_ * sheetRows_;
  const int64_t sheet = sheet_ >= 0 && y >= sheetTop && y < sheetTop + sheetRows_ ? sheet_ : y / sheetRows_;
  if (sheet < sheet_) return;
  const int64_t across = eighths(x + format_.leftMargin, dpi_, kColumnsPerInch);
  // A row within a sheet times the eighths of an inch fits 32 bits, whose
  // division is the quicker.
  const int64_t down =
      (int32_t(y - sheet * sheetRows_) * (dpi_ * DotStamps::kPhases) + kRowsPerInch / 2) / kRowsPerInch;
  constexpr int kPhases = DotStamps::kPhases;
  const Coverage& mask = dot.at(int(across % kPhases), int(down % kPhases));
  maskOnSheet(sheet, across / kPhases - dot.reach(), down / kPhases - dot.reach(), mask, ink);
}

void Paper::inkThrough(int64_t x, int64_t y, const Coverage& mask, Ink ink) {
  if (y < 0) return;
  const int64_t sheet = y / sheetRows_;
  if (sheet >= sheet_) maskOnSheet(sheet, dotColumn(x), dotRow(y - sheet * sheetRows_), mask, ink);
}

void Paper::maskOnSheet(int64_t sheet, int64_t left, int64_t top, const Coverage& mask, Ink ink) {
  const int64_t fromX = std::max<int64_t>(0, -left), toX = std::min<int64_t>(mask.width, width_ - left);
  const int64_t fromY = std::max<int64_t>(0, -top), toY = std::min<int64_t>(mask.height, sheetHeight_ - top);
  if (fromX >= toX || fromY >= toY) return;
  moveToSheet(sheet);
  const std::array<InkDensities, 256>& amounts = amounts_.of(ink);
  for (int64_t my = fromY; my < toY; ++my) {
    uint32_t* line = dots_.data() + (top + my) * width_ + left;
    const uint8_t* coverage = mask.values.data() + my * mask.width;
    for (int64_t mx = fromX; mx < toX; ++mx) line[mx] = saturatingAdd(line[mx], amounts[coverage[mx]]);
  }
}

int Paper::finish() {
  if (sheet_ < 0) moveToSheet(0);
  handOn();
  const int sheets = int(sheet_ + 1);
  sheet_ = -1;
  dots_.clear();
  return sheets;
}

Paper::SheetSink PaperPicture::sink() {
  return [this](pc::DisplayImage&& sheet) {
    // Most printouts are one sheet: it becomes the picture as it is.
    if (picture_.rgb.empty()) {
      picture_ = std::move(sheet);
      return;
    }
    picture_.rgb.insert(picture_.rgb.end(), sheet.rgb.begin(), sheet.rgb.end());
    picture_.height += sheet.height;
  };
}

pc::DisplayImage PaperPicture::take() { return std::exchange(picture_, pc::DisplayImage{}); }

}  // namespace host
