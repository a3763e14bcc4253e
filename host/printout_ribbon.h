// The bands of a four-colour ribbon and the colours a printer makes with
// them: a mixed colour is two bands struck over each other.
#pragma once

#include <array>
#include <optional>

#include "host/printout_ink.h"

namespace host {

namespace ribbon {

constexpr Ink kBlack{0, 0, 0, kInkLayer};
constexpr Ink kMagenta{0, kInkLayer, 0, 0};
constexpr Ink kCyan{0, 0, kInkLayer, 0};
constexpr Ink kYellow{kInkLayer, 0, 0, 0};

constexpr Ink mixed(Ink a, Ink b) {
  return Ink{uint8_t(a.yellow + b.yellow), uint8_t(a.magenta + b.magenta), uint8_t(a.cyan + b.cyan),
             uint8_t(a.black + b.black)};
}

// By the number the colour command takes: 0 black, 1 magenta, 2 cyan,
// 3 violet, 4 yellow, 5 red, 6 green.
constexpr std::array<Ink, 7> kColours{kBlack,  kMagenta, kCyan,
                                     mixed(kMagenta, kCyan), kYellow,
                                     mixed(kYellow, kMagenta), mixed(kYellow, kCyan)};

// The ink of colour argument n; printers also take the digits "0".."6".
constexpr std::optional<Ink> colourOf(int n) {
  if (n >= '0' && n <= '6') n -= '0';
  if (n < 0 || n >= int(kColours.size())) return std::nullopt;
  return kColours[size_t(n)];
}

}  // namespace ribbon

}  // namespace host
