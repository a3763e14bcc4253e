// Pictures of printed paper: what a dot-matrix printer makes of the bytes
// it received.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/display_image.h"

namespace host {

struct PrintoutOptions {
  int pins = 24;      // 24 or 9: the printer's head, which sets its feed units and dot rows
  int maxPages = 20;  // a fanfold sheet is about 15 MB of pixels at 180 dpi: a runaway stream stops here
  std::string paper = "fanfold";  // fanfold, a4 or letter
  int dpi = 180;                  // 90, 180, 360 or 720
};

// The size of one sheet of options.paper at options.dpi, in picture dots.
// Throws std::runtime_error for bad options.
int pageWidthDots(const PrintoutOptions& options);
int pageHeightDots(const PrintoutOptions& options);

// The pages an ESC/P byte stream makes, one below the other, as a picture
// pageWidthDots wide and a whole number of pageHeightDots high (a live view
// draws the stream it has so far). Throws std::runtime_error for bad
// options or when the stream runs past options.maxPages.
pc::DisplayImage drawPrintout(std::string_view bytes, const PrintoutOptions& options);

// Renders an ESC/P byte stream as the printer would put it on paper and
// writes it by the file's extension: FILE.pdf one PDF of the paper's true
// size, a page each; else PNG pictures, FILE.png for a single page and
// FILE-1.png, FILE-2.png... for more. Returns the files written. Throws
// std::runtime_error (clear message) on failure; then no picture is left
// at those names, not even one of an earlier run.
std::vector<std::filesystem::path> renderPrintout(std::string_view bytes, const PrintoutOptions& options,
                                                  const std::filesystem::path& file);

// NAME-N.EXT beside NAME.EXT: the name of page N of a printout of more
// than one page.
std::filesystem::path printoutPageFile(const std::filesystem::path& file, int page);

// The printout as one PNG of its pages one below the other (standard output).
void renderPrintoutPicture(std::string_view bytes, const PrintoutOptions& options,
                           const std::filesystem::path& png);

}  // namespace host
