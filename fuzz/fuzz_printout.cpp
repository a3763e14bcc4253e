// Any bytes as an ESC/P stream through the print head and onto paper, with
// a 24-pin or a 9-pin head (the first byte chooses). Nothing may crash or
// read past the stream, and the paper keeps to its page limit: a stream
// that runs past it is refused with the limit's message, never drawn.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/printout_escp.h"
#include "host/printout_head.h"
#include "host/printout_paper.h"

namespace {

// Two pages are enough to reach every command and the page break, and
// keep a run to a few milliseconds (a page is about 12 MB of pixels).
constexpr int kMaxPages = 2;
constexpr std::size_t kMaxStream = 8192;

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void checkPicture(const pc::DisplayImage& picture, int pages) {
  const int stride = host::Paper::kPageHeight + host::Paper::kPageGap;
  if (pages < 0 || pages > kMaxPages) fail("more pages than the limit");
  const int expectedPages = pages == 0 ? 1 : pages;
  if (picture.width != host::Paper::kWidth || picture.height != expectedPages * stride - host::Paper::kPageGap) {
    fail("the picture is not its pages");
  }
  if (picture.rgb.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
    fail("the pixels do not fill the picture");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxStream) return 0;
  const host::PinProfile* profile = host::pinProfile(data[0] & 1 ? 9 : 24);
  if (!profile) fail("no profile for a known head");
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  host::Paper paper(kMaxPages);
  host::PrintHead head(*profile, paper);
  try {
    host::interpretEscP(stream, head);
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("the limit") == std::string::npos) fail(e.what());
    return 0;
  }
  const int pages = paper.pages();
  checkPicture(paper.takePicture(), pages);
  return 0;
}
