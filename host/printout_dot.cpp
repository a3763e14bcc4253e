#include "host/printout_dot.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Ink soaks a little into the paper around the pin: the dot's edge fades
// from a whole layer to none over this width.
constexpr double kSoftEdgeMm = 0.06;
constexpr double kMmPerInch = 25.4;
// Each paper dot of a mask averages points across and down, at least
// this many across a dot, so that a dot smaller than a paper dot still
// lands where it belongs.
constexpr int kLeastSamples = 8;
constexpr double kSamplesAcrossADot = 24;

// The ink at distance `r` from a dot's centre, 0..1.
double inkAt(double r, double radius, double edge) {
  return std::clamp((radius + edge / 2 - r) / edge, 0.0, 1.0);
}

Coverage mask(int reach, double centreX, double centreY, double radius, double edge, int samples) {
  Coverage m;
  m.width = m.height = 2 * reach + 1;
  m.values.resize(size_t(m.width) * size_t(m.height));
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      double sum = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          double dx = x + (sx + 0.5) / samples - centreX, dy = y + (sy + 0.5) / samples - centreY;
          sum += inkAt(std::sqrt(dx * dx + dy * dy), radius, edge);
        }
      }
      m.values[size_t(y) * size_t(m.width) + size_t(x)] = uint8_t(std::lround(255 * sum / (samples * samples)));
    }
  }
  return m;
}

}  // namespace

DotStamps::DotStamps(int dpi, double diameterMm) {
  const double radius = diameterMm / 2 * dpi / kMmPerInch;
  const double edge = kSoftEdgeMm * dpi / kMmPerInch;
  reach_ = int(std::ceil(radius + edge / 2));
  const int samples = std::max(kLeastSamples, int(std::ceil(kSamplesAcrossADot / (2 * radius))));
  for (int py = 0; py < kPhases; ++py) {
    for (int px = 0; px < kPhases; ++px) {
      masks_.push_back(mask(reach_, reach_ + double(px) / kPhases, reach_ + double(py) / kPhases, radius, edge, samples));
    }
  }
}

}  // namespace host
