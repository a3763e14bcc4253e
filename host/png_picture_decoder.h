// The host's PNG decoder (png_reader, libpng) as the picture viewer SHOW
// takes it: the PC's own library links no picture decoder.
#pragma once

#include "platform/programs/picture_decoder.h"

namespace host {

// Without libpng: a decoder SHOW finds unusable, so it says it reads no
// pictures here.
pc::programs::PictureDecoder pngPictureDecoder();

}  // namespace host
