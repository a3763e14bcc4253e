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

pc::DisplayImage scaleAveraged(const pc::DisplayImage& picture, int width, int height) {
  if (width <= 0 || height <= 0 || width >= picture.width || height >= picture.height) {
    return scaleNearest(picture, width, height);
  }
  pc::DisplayImage out;
  out.width = width;
  out.height = height;
  out.rgb.resize(size_t(width) * size_t(height));
  auto edge = [](int i, int from, int to) { return int(int64_t(i) * from / to); };
  for (int y = 0; y < height; ++y) {
    int top = edge(y, picture.height, height), bottom = edge(y + 1, picture.height, height);
    for (int x = 0; x < width; ++x) {
      int left = edge(x, picture.width, width), right = edge(x + 1, picture.width, width);
      uint64_t red = 0, green = 0, blue = 0;
      for (int sy = top; sy < bottom; ++sy) {
        const uint32_t* row = &picture.rgb[size_t(sy) * size_t(picture.width)];
        for (int sx = left; sx < right; ++sx) {
          red += row[sx] >> 16 & 0xFF;
          green += row[sx] >> 8 & 0xFF;
          blue += row[sx] & 0xFF;
        }
      }
      auto dots = uint64_t(bottom - top) * uint64_t(right - left);
      out.rgb[size_t(y) * size_t(width) + size_t(x)] =
          uint32_t(red / dots) << 16 | uint32_t(green / dots) << 8 | uint32_t(blue / dots);
    }
  }
  return out;
}

int pageColumnWidth(int pageWidth, int pageHeight, int height) {
  if (pageWidth <= 0 || pageHeight <= 0 || height <= 0) return 0;
  return int(int64_t(height) * pageWidth / pageHeight);
}

ScreenAndPage placeScreenAndPage(int pictureWidth, int pageWidth, int pageHeight, int targetWidth, int targetHeight) {
  ScreenAndPage at;
  int fullHeight = pageColumnWidth(pageWidth, pageHeight, targetHeight);
  int column = std::min(fullHeight, targetWidth / 2);
  if (column > 0) {
    // As high as the target, unless the column is too narrow for that.
    int height = column == fullHeight ? targetHeight : int(int64_t(column) * pageHeight / pageWidth);
    at.page = {targetWidth - column, (targetHeight - height) / 2, column, height};
  }
  at.screen = fitFourByThree(pictureWidth, targetWidth - column, targetHeight);
  return at;
}

}  // namespace host::live
