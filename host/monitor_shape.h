// A screen picture in the shape a monitor showed it: every PC screen
// filled the same 4:3 tube, whatever its dots, so 640 x 200, 640 x 350
// and 720 x 348 all become 640 x 480 (nearest neighbour: each output
// pixel takes the dot under its centre).
#pragma once

#include "platform/video/display_image.h"

namespace host {

constexpr int kMonitorWidth = 640;
constexpr int kMonitorHeight = 480;

pc::DisplayImage toMonitorShape(const pc::DisplayImage& screen);

}  // namespace host
