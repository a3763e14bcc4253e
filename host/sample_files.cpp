#include "host/sample_files.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "host/host_files.h"
#include "host/png_writer.h"
#include "host/web/plain_png.h"

namespace host {

namespace {

// png_writer writes files; the bytes go through a file of this process's
// own in the temporary folder, so the drive only ever gets whole files.
[[maybe_unused]] std::string encodedPng(const pc::DisplayImage& image) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                  ("dumpo-sample-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".png");
  struct Removal {
    std::filesystem::path file;
    ~Removal() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
  } removal{scratch};
  writePng(scratch, image, PngPacking::Fast);
  std::optional<std::string> bytes = readHostFile(scratch);
  if (!bytes) throw std::runtime_error("cannot read back " + scratch.string());
  return *bytes;
}

}  // namespace

std::vector<SampleFile> sampleFiles() {
  std::vector<SampleFile> files = {{"RECHNUNG.TXT", invoiceText()}};
#ifdef DUMPO_HAVE_PNG
  files.push_back({"CGA.PNG", encodedPng(cgaSamplePicture())});
  files.push_back({"EGA.PNG", encodedPng(egaSamplePicture())});
#elif defined(__EMSCRIPTEN__)
  // The browser page has no libpng: the pictures are written plainly, and
  // SHOW finds their dots in the page's picture book.
  files.push_back({"CGA.PNG", web::plainPng(cgaSamplePicture())});
  files.push_back({"EGA.PNG", web::plainPng(egaSamplePicture())});
#endif
  return files;
}

}  // namespace host
