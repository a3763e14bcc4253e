// A picture given to the page, fitted to the screen it is loaded into:
// load-image takes only a picture of the graphics mode's size, and a
// user's picture rarely has it. Each dot of the screen takes the colour of
// the picture's dot at the same place (nearest neighbour), so a picture of
// the right size stays as it is.
#pragma once

#include "platform/video/display_image.h"

namespace host::web {

// `image` must have dots; `width` and `height` are positive.
pc::DisplayImage fitPicture(const pc::DisplayImage& image, int width, int height);

}  // namespace host::web
