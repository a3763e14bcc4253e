#include "host/web/picture_fit.h"

#include <cstddef>

namespace host::web {

pc::DisplayImage fitPicture(const pc::DisplayImage& image, int width, int height) {
  pc::DisplayImage fitted{width, height, {}};
  fitted.rgb.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    size_t from = size_t(int64_t(y) * image.height / height) * size_t(image.width);
    for (int x = 0; x < width; ++x) {
      fitted.rgb[size_t(y) * size_t(width) + size_t(x)] = image.rgb[from + size_t(int64_t(x) * image.width / width)];
    }
  }
  return fitted;
}

}  // namespace host::web
