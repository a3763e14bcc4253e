#include "host/printout_head.h"

#include <algorithm>
#include <array>

#include "host/printout_ribbon.h"

namespace host {

namespace {

constexpr int kDefaultLineSpacing = PrintHead::kRowsPerInch / 6;

// 24 pins of 1/180 inch give characters 24 dots high and dots of 0.2 mm
// that overlap from one pin to the next; 9 pins of 1/72 inch characters of
// about 22 and dots of 0.34 mm that just touch.
constexpr std::array<PinProfile, 2> kProfiles{{
    {24, PrintHead::kRowsPerInch / 180, PrintHead::kRowsPerInch / 60, 24, PrintHead::kRowsPerInch / 180, 200},
    {9, PrintHead::kRowsPerInch / 216, PrintHead::kRowsPerInch / 72, 22, PrintHead::kRowsPerInch / 72, 340},
}};

// A pin's pitch across, which centres its dot like its pitch down.
int pinPitchColumns(const PinProfile& p) { return p.pinPitch * PrintHead::kColumnsPerInch / PrintHead::kRowsPerInch; }

// A dot of 24-pin bit images is 1/180 inch, of 8-dot images 1/60 or 1/72.
constexpr int k24DotPitch = PrintHead::kRowsPerInch / 180;
// Across a column a 24-pin head strikes a dot of an 8-dot image again
// every 1/180 inch or closer, as far as its column reaches and its dot is
// wide, so that a solid 8-dot area prints solid as on a 9-pin head.
constexpr int kStrikesApart = PrintHead::kColumnsPerInch / 180;

}  // namespace

const PinProfile* pinProfile(int pins) {
  for (const PinProfile& p : kProfiles) {
    if (p.pins == pins) return &p;
  }
  return nullptr;
}

PrintHead::PrintHead(const PinProfile& profile, Paper& paper)
    : profile_(profile),
      paper_(paper),
      dot_(paper.dpi(), profile.dotMicrons / 1000.0),
      pageLength_(paper.sheetRows()) {
  reset();
}

void PrintHead::reset() {
  lineSpacing_ = kDefaultLineSpacing;
  resetText();
  ink_ = ribbon::kBlack;
}

void PrintHead::formFeed() {
  y_ = topOfForm_ + ((y_ - topOfForm_) / pageLength_ + 1) * pageLength_;
  x_ = 0;
}

void PrintHead::inkArea(int64_t x0, int64_t x1, int64_t y0, int64_t y1) { paper_.ink(x0, x1, y0, y1, ink_); }

// ESC C: n lines of the line spacing set now, or 0 and n inches; 0 lines
// or inches changes nothing. The line the head is on becomes the top of
// form.
void PrintHead::setPageLength(std::string_view args) {
  if (args.empty()) return;
  int64_t length = args.size() == 2 ? int64_t(uint8_t(args[1])) * kRowsPerInch : int64_t(uint8_t(args[0])) * lineSpacing_;
  if (length <= 0) return;
  topOfForm_ = y_;
  pageLength_ = length;
}

void PrintHead::strikePin(int64_t x, int64_t y) {
  paper_.strike(x + pinPitchColumns(profile_) / 2, y + profile_.pinPitch / 2, dot_, ink_);
}

namespace {

// The pins one dot of a bit-image column takes, and the strikes across it.
struct DotStrikes {
  int pinsDown;
  int strikesAcross;
  int across;  // head columns from one strike to the next
};

DotStrikes strikesOfDot(const PinProfile& profile, int rowPitch, int columnWidth) {
  if (rowPitch <= profile.pinPitch) return {1, 1, 0};
  // An 8-dot image on a 24-pin head: each of its dots a block of pins,
  // its strikes spread evenly over its column.
  const int pinsDown = rowPitch / profile.pinPitch;
  const int wide = std::min(columnWidth, pinsDown * pinPitchColumns(profile));
  const int strikes = std::max(1, (wide + kStrikesApart - 1) / kStrikesApart);
  return {pinsDown, strikes, columnWidth / strikes};
}

}  // namespace

void PrintHead::printColumns(std::string_view data, int bytesPerColumn, int columnWidth) {
  const int rowPitch = bytesPerColumn == 3 ? k24DotPitch : profile_.eightDotPitch;
  const DotStrikes strikes = strikesOfDot(profile_, rowPitch, columnWidth);
  const size_t columns = data.size() / size_t(bytesPerColumn);
  for (size_t k = 0; k < columns; ++k) {
    int64_t x = x_ + int64_t(k) * columnWidth;
    if (x >= paper_.columnsAcross()) break;
    for (int b = 0; b < bytesPerColumn; ++b) {
      uint8_t bits = uint8_t(data[k * size_t(bytesPerColumn) + size_t(b)]);
      for (int bit = 0; bits != 0 && bit < 8; ++bit) {
        if (!(bits & (0x80 >> bit))) continue;
        bits = uint8_t(bits & ~(0x80 >> bit));
        int64_t y = y_ + int64_t(b * 8 + bit) * rowPitch;
        for (int pin = 0; pin < strikes.pinsDown; ++pin) {
          for (int s = 0; s < strikes.strikesAcross; ++s) {
            strikePin(x + s * strikes.across, y + pin * profile_.pinPitch);
          }
        }
      }
    }
  }
  x_ += int64_t(columns) * columnWidth;
}

}  // namespace host
