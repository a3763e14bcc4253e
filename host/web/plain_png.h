// A PNG written without libpng, for the browser build (which has none):
// the sample pictures of the drive. Up to 256 colours as a palette of the
// fewest bits a dot, more as 8-bit RGB; each row filtered as it differs
// least from the row above; deflate with the fixed codes and runs of one
// byte only, which is enough for drawn pictures with large areas of one
// colour. The same image always gives the same bytes.
#pragma once

#include <string>

#include "platform/video/display_image.h"

namespace host::web {

std::string plainPng(const pc::DisplayImage& image);

}  // namespace host::web
