#include "host/monitor_shape.h"

namespace host {

namespace {

// The source index under the centre of output pixel `i` of `to`.
int sourceOf(int i, int from, int to) { return int((int64_t(i) * 2 + 1) * from / (int64_t(to) * 2)); }

}  // namespace

pc::DisplayImage toMonitorShape(const pc::DisplayImage& screen) {
  pc::DisplayImage out;
  out.width = kMonitorWidth;
  out.height = kMonitorHeight;
  out.rgb.resize(size_t(out.width) * size_t(out.height));
  for (int y = 0; y < out.height; ++y) {
    const size_t row = size_t(sourceOf(y, screen.height, out.height)) * size_t(screen.width);
    for (int x = 0; x < out.width; ++x) {
      out.rgb[size_t(y) * size_t(out.width) + size_t(x)] = screen.rgb[row + size_t(sourceOf(x, screen.width, out.width))];
    }
  }
  return out;
}

}  // namespace host
