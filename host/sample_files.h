// The sample files of the default drive: an invoice to TYPE and print as
// text, and a picture for SHOW in CGA's mode 4 and in EGA's mode 10h. They
// are made here, the same bytes every time.
#pragma once

#include <string>
#include <vector>

#include "platform/video/display_image.h"

namespace host {

struct SampleFile {
  std::string name;     // upper case 8.3
  std::string content;  // bytes as the drive holds them
};

// RECHNUNG.TXT in code page 437, lines ending in CR LF.
std::string invoiceText();

// 320 x 200 in the four colours of mode 4 as the BIOS sets it: a bar chart.
pc::DisplayImage cgaSamplePicture();
// 640 x 350 in the sixteen colours of the EGA: a landscape.
pc::DisplayImage egaSamplePicture();

// Every sample file; without libpng the pictures are left out (the browser
// build writes them without it, see host/web/plain_png.h).
std::vector<SampleFile> sampleFiles();

}  // namespace host
