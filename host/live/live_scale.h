// The picture as the monitor showed it: every display of the PC filled a
// 4:3 screen, whatever its count of dots (640 x 200 CGA, 720 x 350 MDA).
#pragma once

#include "platform/video/display_image.h"

namespace host::live {

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where the 4:3 shape of a picture `pictureWidth` dots wide goes in a
// target of `targetWidth` x `targetHeight`, centred: the largest whole
// multiple of pictureWidth x 3/4 of it that fits (640 x 200 -> 640 x 480,
// 1280 x 960, ...); where not even one fits, the largest 4:3 area that does.
Placement fitFourByThree(int pictureWidth, int targetWidth, int targetHeight);

// The picture drawn nearest-neighbour into `width` x `height` dots.
pc::DisplayImage scaleNearest(const pc::DisplayImage& picture, int width, int height);

}  // namespace host::live
