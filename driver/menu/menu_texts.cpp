#include "driver/menu/menu_texts.h"

#include <array>

namespace dumpo::menu_texts {
namespace {

using Text = std::string_view;

// Hex escapes run on as long as hex digits follow, so every "\xF9" (the
// dot between width and height) ends its literal before the next digit.
constexpr Text kPrintModes24[] = {
    "       Graphik       ", "     Text 10 CPI     ", "     Text 12 CPI     ",
    "     Text 15 CPI     ", "     Text 17 CPI     ", "     Text 20 CPI     ",
};
// The 9-pin printers have no 15-character pitch.
constexpr Text kPrintModes9[] = {
    "       Graphik       ", "     Text 10 CPI     ", "     Text 12 CPI     ",
    "     Text 17 CPI     ", "     Text 20 CPI     ",
};

// The 9-pin build offers the first six faces only.
constexpr Text kTypefaces[] = {
    "        Draft        ", "    Draft kursiv     ", "        Roman        ",
    "    Roman kursiv     ", "     Sans Serif      ", "  Sans Serif kursiv  ",
    "       Courier       ", "   Courier kursiv    ", "      Prestige       ",
    "   Prestige kursiv   ", "       Script        ", "    Script kursiv    ",
};
constexpr std::size_t kTypefaces9 = 6;

constexpr Text kColours[] = {"    schwarz-wei\xE1     ", "       farbig        "};
constexpr Text kBackgrounds[] = {"  ohne Hintergrund   ", "   mit Hintergrund   "};

// ---- size lists -----------------------------------------------------------
constexpr Text kTextScreen[] = {kNotPossible};

constexpr Text kCga24[] = {
    " 20,3\xF9" "16,9 cm\xFD  1,11 ", " 15,1\xF9" "11,3 cm\xFD  1,00 ",
    " 20,3\xF9" "27,1 cm\xFD  1,00 ", " 13,5\xF9" "18,1 cm\xFD  1,00 ",
};
constexpr Text kEga350Mono24H[] = {
    " 19,7\xF9" "14,8 cm\xFD  1,00 ", " 13,5\xF9 9,9 cm\xFD  0,97 ",
    " 19,8\xF9" "27,1 cm\xFD  1,03 ", " 13,6\xF9" "18,1 cm\xFD  1,00 ",
};
constexpr Text kEga350Colour24H[] = {
    " 19,7\xF9" "14,8 cm\xFD  1,00 ", " 19,8\xF9" "27,1 cm\xFD  1,03 ",
    " 20,3\xF9" "27,1 cm\xFD  1,00 ", " 13,6\xF9" "18,1 cm\xFD  1,00 ",
};
constexpr Text kHercules24[] = {
    " 20,3\xF9" "14,7 cm\xFD  0,97 ", " 19,6\xF9" "14,7 cm\xFD  1,00 ",
    " 13,1\xF9 9,8 cm\xFD  1,00 ", " 15,2\xF9" "20,3 cm\xFD  1,00 ",
};
// The small-buffer build leaves out the sizes whose bands need more than
// 2400 bytes: the first size of 0Eh and 10h, and 0Fh prints its first
// size at a lower density.
constexpr Text kEga640x200_24L[] = {
    " 15,1\xF9" "11,3 cm\xFD  1,00 ", " 20,3\xF9" "27,1 cm\xFD  1,00 ",
    " 13,5\xF9" "18,1 cm\xFD  1,00 ",
};
constexpr Text kEga350Mono24L[] = {
    " 20,3\xF9" "14,8 cm\xFD  0,97 ", " 13,5\xF9 9,9 cm\xFD  0,97 ",
    " 19,8\xF9" "27,1 cm\xFD  1,03 ", " 13,6\xF9" "18,1 cm\xFD  1,00 ",
};
constexpr Text kEga350Colour24L[] = {
    " 19,8\xF9" "27,1 cm\xFD  1,03 ", " 20,3\xF9" "27,1 cm\xFD  1,00 ",
    " 13,6\xF9" "18,1 cm\xFD  1,00 ",
};

constexpr Text kCga9[] = {
    " 20,3\xF9" "14,1 cm\xFD 1:0,9 ", " 18,1\xF9" "14,1 cm\xFD 1:1,0 ",
    " 16,9\xF9" "22,6 cm\xFD 1:1,0 ",
};
constexpr Text kEga350Mono9[] = {
    " 20,3\xF9" "12,3 cm\xFD 1:0,8 ", " 18,1\xF9" "12,3 cm\xFD 1:0,9 ",
    " 19,8\xF9" "22,6 cm\xFD 1:0,9 ", " 14,8\xF9" "22,6 cm\xFD 1:1,1 ",
};
constexpr Text kEga350Colour9[] = {
    " 19,8\xF9" "22,6 cm\xFD 1:0,9 ", " 14,8\xF9" "22,6 cm\xFD 1:1,1 ",
};
constexpr Text kHercules9[] = {
    " 20,3\xF9" "12,3 cm\xFD 1:0,8 ", " 15,2\xF9" "12,3 cm\xFD 1:1,1 ",
    " 19,6\xF9" "25,4 cm\xFD 1:1,0 ",
};

using SizeList = std::span<const Text>;
constexpr std::size_t kModes = 0x13;
using SizeListTable = std::array<SizeList, kModes>;

// One row per mode number 0..12h; modes 8..0Ch have no list.
constexpr SizeListTable kSizeLists24H = {
    kTextScreen, kTextScreen, kTextScreen, kTextScreen,  // 0..3
    kCga24, kCga24, kCga24,                              // 4..6
    kTextScreen,                                         // 7
    SizeList{}, SizeList{}, SizeList{}, SizeList{}, SizeList{},
    kCga24, kCga24,                                      // 0Dh, 0Eh
    kEga350Mono24H, kEga350Colour24H,                    // 0Fh, 10h
    kHercules24, kHercules24,                            // 11h, 12h
};
constexpr SizeListTable kSizeLists24L = {
    kTextScreen, kTextScreen, kTextScreen, kTextScreen,
    kCga24, kCga24, kCga24,
    kTextScreen,
    SizeList{}, SizeList{}, SizeList{}, SizeList{}, SizeList{},
    kCga24, kEga640x200_24L,
    kEga350Mono24L, kEga350Colour24L,
    kHercules24, kHercules24,
};
constexpr SizeListTable kSizeLists9 = {
    kTextScreen, kTextScreen, kTextScreen, kTextScreen,
    kCga9, kCga9, kCga9,
    kTextScreen,
    SizeList{}, SizeList{}, SizeList{}, SizeList{}, SizeList{},
    kCga9, kCga9,
    kEga350Mono9, kEga350Colour9,
    kHercules9, kHercules9,
};

constexpr Text kTitle24H = "\xC9\xCD\xCD QUARN Dumpo 24H \xCD\xCD\xBB";
constexpr Text kTitle24L = "\xC9\xCD\xCD QUARN Dumpo 24L \xCD\xCD\xBB";
constexpr Text kTitle9 = "\xC9\xCD\xCD\xCD QUARN Dumpo 9 \xCD\xCD\xCD\xBB";

template <std::size_t N>
constexpr bool allOfWidth(const Text (&texts)[N], std::size_t width) {
  for (Text t : texts) {
    if (t.size() != width) return false;
  }
  return true;
}
static_assert(allOfWidth(kPrintModes24, kValueWidth) && allOfWidth(kPrintModes9, kValueWidth));
static_assert(allOfWidth(kTypefaces, kValueWidth) && allOfWidth(kColours, kValueWidth) &&
              allOfWidth(kBackgrounds, kValueWidth));
static_assert(allOfWidth(kCga24, kValueWidth) && allOfWidth(kEga350Mono24H, kValueWidth) &&
              allOfWidth(kEga350Colour24H, kValueWidth) && allOfWidth(kHercules24, kValueWidth) &&
              allOfWidth(kEga640x200_24L, kValueWidth) && allOfWidth(kEga350Mono24L, kValueWidth) &&
              allOfWidth(kEga350Colour24L, kValueWidth) && allOfWidth(kCga9, kValueWidth) &&
              allOfWidth(kEga350Mono9, kValueWidth) && allOfWidth(kEga350Colour9, kValueWidth) &&
              allOfWidth(kHercules9, kValueWidth) && kNotPossible.size() == kValueWidth);
static_assert(kTitle24H.size() == kFrameWidth && kTitle24L.size() == kFrameWidth &&
              kTitle9.size() == kFrameWidth && kMiddleText.size() == kFrameWidth &&
              kFooterText.size() == kFrameWidth);

const SizeListTable& sizeListsOf(BuildKind kind) {
  switch (kind) {
    case BuildKind::Pins24Low:
      return kSizeLists24L;
    case BuildKind::Pins9:
      return kSizeLists9;
    case BuildKind::Pins24High:
      break;
  }
  return kSizeLists24H;
}

}  // namespace

std::span<const std::string_view> printModeTexts(BuildKind kind) {
  if (kind == BuildKind::Pins9) return kPrintModes9;
  return kPrintModes24;
}

std::span<const std::string_view> typefaceTexts(BuildKind kind) {
  std::span<const Text> all = kTypefaces;
  if (kind == BuildKind::Pins9) return all.first(kTypefaces9);
  return all;
}

std::span<const std::string_view> colourTexts() { return kColours; }
std::span<const std::string_view> backgroundTexts() { return kBackgrounds; }

std::span<const std::string_view> sizeTexts(BuildKind kind, uint8_t mode) {
  if (mode >= kModes) return {};
  return sizeListsOf(kind)[mode];
}

std::string_view titleText(BuildKind kind) {
  switch (kind) {
    case BuildKind::Pins24Low:
      return kTitle24L;
    case BuildKind::Pins9:
      return kTitle9;
    case BuildKind::Pins24High:
      break;
  }
  return kTitle24H;
}

}  // namespace dumpo::menu_texts
