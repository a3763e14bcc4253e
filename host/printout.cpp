#include "host/png_writer.h"
#include "host/printout.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/printout_escp.h"
#include "host/printout_head.h"
#include "host/printout_paper.h"

namespace host {

namespace fs = std::filesystem;

pc::DisplayImage drawPrintout(std::string_view bytes, const PrintoutOptions& options) {
  const PinProfile* profile = pinProfile(options.pins);
  if (!profile) {
    throw std::runtime_error("printout: a printer has 24 or 9 pins, not " +
                             std::to_string(options.pins));
  }
  if (options.maxPages < 1) {
    throw std::runtime_error("printout: the page limit must be at least 1, not " +
                             std::to_string(options.maxPages));
  }
  Paper paper(options.maxPages);
  PrintHead head(*profile, paper);
  interpretEscP(bytes, head);
  return paper.takePicture();
}

namespace {

// Beside the target, so that the rename stays on one file system; unique
// per process and call, so that two renderings never share one.
fs::path temporaryBeside(const fs::path& png) {
  static std::atomic<unsigned> serial{0};
  return png.parent_path() / ("." + png.filename().string() + "." + std::to_string(::getpid()) +
                              "-" + std::to_string(serial++) + ".part");
}

// The reason of writePng's message, whose file name would be the
// temporary one: the user asked for `png`.
std::string writeFailure(const fs::path& png, const fs::path& temporary, const std::exception& e) {
  std::string message = e.what();
  const std::string prefix = "cannot write " + temporary.string() + ": ";
  if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
  return "cannot write " + png.string() + ": " + message;
}

void writeInPlaceOf(const fs::path& png, const pc::DisplayImage& picture) {
  const fs::path temporary = temporaryBeside(png);
  std::error_code ignored;
  try {
    writePng(temporary, picture);
  } catch (const std::exception& e) {
    fs::remove(temporary, ignored);
    throw std::runtime_error(writeFailure(png, temporary, e));
  }
  std::error_code renamed;
  fs::rename(temporary, png, renamed);
  if (renamed) {
    fs::remove(temporary, ignored);
    throw std::runtime_error("cannot write " + png.string() + ": " + renamed.message());
  }
}

// A picture left at the target would be an earlier run's, taken for this
// one's; a folder there is not a picture and stays.
void removeEarlierPicture(const fs::path& png) {
  std::error_code ignored;
  fs::file_status status = fs::symlink_status(png, ignored);
  if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(png, ignored);
}

}  // namespace

void renderPrintout(std::string_view bytes, const PrintoutOptions& options,
                    const fs::path& png) {
  try {
    writeInPlaceOf(png, drawPrintout(bytes, options));
  } catch (...) {
    removeEarlierPicture(png);
    throw;
  }
}

}  // namespace host
