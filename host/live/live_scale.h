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

// The picture made smaller, each dot the mean of the dots it covers, so the
// thin strokes of a printed page stay visible (nearest-neighbour drops three
// of four); a picture that is not made smaller both ways is drawn nearest.
pc::DisplayImage scaleAveraged(const pc::DisplayImage& picture, int width, int height);

// The printer's page beside the screen: the window grows by the page's
// column, the page scaled to the window's height.
struct ScreenAndPage {
  Placement screen;
  Placement page;
};
// How wide a page of `pageWidth` x `pageHeight` is at `height`.
int pageColumnWidth(int pageWidth, int pageHeight, int height);
// The page's column on the right (pageColumnWidth at the target's height,
// at most half its width), the page as large as fits in it, centred; the
// screen fitted into the rest on the left as fitFourByThree fits it.
ScreenAndPage placeScreenAndPage(int pictureWidth, int pageWidth, int pageHeight, int targetWidth, int targetHeight);

}  // namespace host::live
