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
// keep a run to a few milliseconds.
constexpr int kMaxPages = 2;
constexpr std::size_t kMaxStream = 8192;

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Every sheet the paper hands over is whole and of the paper's size.
void checkSheet(const pc::DisplayImage& sheet, const host::Paper& paper) {
  if (sheet.width != paper.widthDots() || sheet.height != paper.sheetDots()) fail("a sheet is not of its paper's size");
  if (sheet.rgb.size() != std::size_t(sheet.width) * std::size_t(sheet.height)) {
    fail("the pixels do not fill the sheet");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxStream) return 0;
  const host::PinProfile* profile = host::pinProfile(data[0] & 1 ? 9 : 24);
  if (!profile) fail("no profile for a known head");
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  // Letter paper at 90 dpi: the smallest sheet, so that a run stays short.
  const host::PaperFormat* letter = host::paperFormat("letter");
  if (!letter) fail("no letter paper");
  int sheets = 0;
  host::Paper* drawn = nullptr;
  host::Paper paper(*letter, 90, kMaxPages, [&](pc::DisplayImage&& sheet) {
    checkSheet(sheet, *drawn);
    ++sheets;
  });
  drawn = &paper;
  host::PrintHead head(*profile, paper);
  try {
    host::interpretEscP(stream, head);
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("the limit") == std::string::npos) fail(e.what());
    return 0;
  }
  if (paper.finish() != sheets || sheets < 1 || sheets > kMaxPages) fail("the sheets are not the pages");
  return 0;
}
