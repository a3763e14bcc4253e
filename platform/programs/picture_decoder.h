// What the picture viewer SHOW needs of a picture format, given to it when
// it is registered: the PC itself decodes no pictures, the host (or a
// browser build) brings its own decoder.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/video/display_image.h"

namespace pc::programs {

struct PictureSize {
  int width = 0;
  int height = 0;
};

struct PictureDecoder {
  // The size the file's header claims; nothing when the bytes are no
  // picture of the format. Cheap: it looks at the header only.
  std::function<std::optional<PictureSize>(std::string_view bytes)> size;
  // The dots as RGB, for a file whose header claimed `size`; nothing when
  // the picture's data is damaged.
  std::function<std::optional<DisplayImage>(std::string_view bytes, PictureSize size)> pixels;

  bool usable() const { return size && pixels; }
};

}  // namespace pc::programs
