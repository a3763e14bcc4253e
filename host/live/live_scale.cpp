#include "host/live/live_scale.h"

#include <algorithm>

namespace host::live {

Placement fitFourByThree(int pictureWidth, int targetWidth, int targetHeight) {
  Placement p;
  if (pictureWidth <= 0 || targetWidth <= 0 || targetHeight <= 0) return p;
  int shapeHeight = pictureWidth * 3 / 4;
  int steps = std::min(targetWidth / pictureWidth, targetHeight / shapeHeight);
  if (steps >= 1) {
    p.width = pictureWidth * steps;
    p.height = shapeHeight * steps;
  } else {
    p.width = std::min(targetWidth, targetHeight * 4 / 3);
    p.height = p.width * 3 / 4;
  }
  p.x = (targetWidth - p.width) / 2;
  p.y = (targetHeight - p.height) / 2;
  return p;
}

pc::DisplayImage scaleNearest(const pc::DisplayImage& picture, int width, int height) {
  pc::DisplayImage out;
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.rgb.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    size_t from = size_t(int64_t(y) * picture.height / height) * size_t(picture.width);
    size_t to = size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      out.rgb[to + size_t(x)] = picture.rgb[from + size_t(int64_t(x) * picture.width / width)];
    }
  }
  return out;
}

}  // namespace host::live
