#include "host/sample_files.h"

#include "host/png_writer.h"
#include "host/web/plain_png.h"

namespace host {

std::vector<SampleFile> sampleFiles() {
  std::vector<SampleFile> files = {{"RECHNUNG.TXT", invoiceText()}};
#ifdef DUMPO_HAVE_PNG
  files.push_back({"CGA.PNG", encodePng(cgaSamplePicture(), PngPacking::Fast)});
  files.push_back({"EGA.PNG", encodePng(egaSamplePicture(), PngPacking::Fast)});
#elif defined(__EMSCRIPTEN__)
  // The browser page has no libpng: the pictures are written plainly, and
  // SHOW finds their dots in the page's picture book.
  files.push_back({"CGA.PNG", web::plainPng(cgaSamplePicture())});
  files.push_back({"EGA.PNG", web::plainPng(egaSamplePicture())});
#endif
  return files;
}

}  // namespace host
