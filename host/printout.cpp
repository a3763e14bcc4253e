#include "host/printout.h"

#include <stdexcept>
#include <string>

#include "host/printout_escp.h"
#include "host/printout_head.h"
#include "host/printout_paper.h"
#include "platform/video/png_file.h"

namespace host {

namespace {
// Bounds the picture (about 12 MB of pixels a page).
constexpr int kMaxPages = 20;
}  // namespace

void renderPrintout(std::string_view bytes, const PrintoutOptions& options,
                    const std::filesystem::path& png) {
  const PinProfile* profile = pinProfile(options.pins);
  if (!profile) {
    throw std::runtime_error("printout: a printer has 24 or 9 pins, not " +
                             std::to_string(options.pins));
  }
  Paper paper(kMaxPages);
  PrintHead head(*profile, paper);
  interpretEscP(bytes, head);
  pc::writePng(png, paper.takePicture());
}

}  // namespace host
