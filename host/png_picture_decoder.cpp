#include "host/png_picture_decoder.h"

#include <limits>
#include <string>

#include "host/png_reader.h"
#include "host/script.h"

namespace host {

namespace {

// SHOW words its own messages; the reasons png_reader gives go unused.
const std::string kName = "picture";

[[maybe_unused]] std::optional<pc::programs::PictureSize> pngSize(std::string_view bytes) {
  try {
    PngSize size = readPngHeader(bytes, kName);
    checkPngChunks(bytes, kName);
    // PNG sizes end at 2^31 - 1; a larger one is no PNG.
    if (size.width > uint32_t(std::numeric_limits<int>::max()) ||
        size.height > uint32_t(std::numeric_limits<int>::max())) {
      return std::nullopt;
    }
    return pc::programs::PictureSize{int(size.width), int(size.height)};
  } catch (const ScriptError&) {
    return std::nullopt;
  }
}

[[maybe_unused]] std::optional<pc::DisplayImage> pngPixels(std::string_view bytes, pc::programs::PictureSize size) {
  try {
    return decodePng(bytes, kName, pc::ImageFormat{kName, size.width, size.height});
  } catch (const ScriptError&) {
    return std::nullopt;
  }
}

}  // namespace

pc::programs::PictureDecoder pngPictureDecoder() {
#ifdef DUMPO_HAVE_PNG
  return {pngSize, pngPixels};
#else
  return {};
#endif
}

}  // namespace host
