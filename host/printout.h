// Pictures of printed paper: what a dot-matrix printer makes of the bytes
// it received.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/video/display_image.h"

namespace host {

struct PrintoutOptions {
  int pins = 24;      // 24 or 9: the printer's head, which sets its feed units and dot rows
  int maxPages = 20;  // a picture of about 12 MB a page: a runaway stream stops here
};

// The pages an ESC/P byte stream makes, one below the other, as a picture
// (a live view draws the stream it has so far). Throws std::runtime_error
// for bad options or when the stream runs past options.maxPages.
pc::DisplayImage drawPrintout(std::string_view bytes, const PrintoutOptions& options);

// Renders an ESC/P byte stream as the printer would put it on paper and
// writes it as a PNG. Throws std::runtime_error (clear message) on failure;
// then no picture is left at `png`, not even one of an earlier run.
void renderPrintout(std::string_view bytes, const PrintoutOptions& options,
                    const std::filesystem::path& png);

}  // namespace host
