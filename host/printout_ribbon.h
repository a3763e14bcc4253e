// The inks of a four-colour ribbon and the mixed colours a printer makes
// by striking two of them.
#pragma once

#include <array>
#include <optional>

#include "host/printout_paper.h"

namespace host {

namespace ribbon {

constexpr Ink kBlack{64, 64, 64};
constexpr Ink kMagenta{236, 52, 150};
constexpr Ink kCyan{40, 166, 236};
constexpr Ink kYellow{250, 236, 40};

constexpr Ink mixed(Ink a, Ink b) {
  return Ink{uint16_t(a.red * b.red >> 8), uint16_t(a.green * b.green >> 8),
             uint16_t(a.blue * b.blue >> 8)};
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
