// Writing RGB pictures as PNG files (libpng). The PC itself reads no
// pictures: the host decodes them and hands over the pixels.
#pragma once

#include <filesystem>

#include "platform/video/display_image.h"

namespace host {

// Throw std::runtime_error with the file name and the reason.
void writePng(const std::filesystem::path& file, const pc::DisplayImage& image);

}  // namespace host
