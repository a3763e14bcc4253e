// The pages of a printout as one PDF (cairo), each page the paper's true
// size with the picture of its sheet on it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/video/display_image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace host {

class PdfPages {
 public:
  // Where cairo's bytes go: the file and the errno of the first write that
  // failed. cairo holds its address for the surface's life.
  struct Output {
    std::FILE* file = nullptr;
    int error = 0;
  };

  // Writes to `file`; messages name `shownAs`, the file the user asked for
  // (the PDF is written beside it first). Pages are widthInches x
  // lengthInches. Throws std::runtime_error, and when built without cairo.
  PdfPages(const std::filesystem::path& file, const std::filesystem::path& shownAs, double widthInches,
           double lengthInches);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // One page: the sheet's picture stretched over the whole page. cairo
  // draws from the sheet's own dots, which a page at 720 dpi has some
  // hundred MB of: it is taken, not copied.
  void add(pc::DisplayImage&& sheet);
  // Ends the document; throws when it could not be written whole.
  void close();

 private:
  [[noreturn]] void fail(const std::string& reason) const;
  // Throws unless `status` is success: the reason of the write that failed,
  // else cairo's.
  void check(int status) const;

  std::string shownAs_;
  double widthPoints_;
  double heightPoints_;
  Output output_;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace host
