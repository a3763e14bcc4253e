// Reading and writing RGB pictures as PNG files (libpng).
#pragma once

#include <filesystem>

#include "platform/video/display_image.h"

namespace pc {

// Throw std::runtime_error with the file name and the reason.
void writePng(const std::filesystem::path& file, const DisplayImage& image);
DisplayImage readPng(const std::filesystem::path& file);

}  // namespace pc
