#include "host/output_lines.h"

#include <optional>

#include "platform/hex.h"
#include "platform/video/cp437.h"

namespace host {

std::string showByte(unsigned char b) {
  if (b < 0x20) return "<" + pc::hex2(b) + ">";
  return pc::cp437ToUtf8(b);
}

namespace {

// A line being collected for one handle.
struct OpenLine {
  std::optional<size_t> index;  // its place in the output list
  bool pendingCarriageReturn = false;
};

}  // namespace

std::vector<std::string> formatProgramOutput(const std::vector<pc::OutputRecord>& records) {
  std::vector<std::string> lines;
  OpenLine open[3];
  auto prefix = [](int handle) { return handle == 2 ? "stderr: " : "stdout: "; };
  auto lineOf = [&](int handle) -> std::string& {
    OpenLine& o = open[handle];
    if (!o.index) {
      o.index = lines.size();
      lines.push_back(prefix(handle));
    }
    return lines[*o.index];
  };
  for (const auto& record : records) {
    int h = record.handle == 2 ? 2 : 1;
    for (char c : record.bytes) {
      const auto b = uint8_t(c);
      OpenLine& o = open[h];
      if (b == '\n') {
        lineOf(h);  // an empty line is a line too
        o.pendingCarriageReturn = false;
        o.index.reset();
        continue;
      }
      if (o.pendingCarriageReturn) {
        lineOf(h) += "<0D>";
        o.pendingCarriageReturn = false;
      }
      if (b == '\r') {
        lineOf(h);
        o.pendingCarriageReturn = true;
        continue;
      }
      lineOf(h) += showByte(b);
    }
  }
  for (int h = 1; h <= 2; ++h) {
    if (open[h].pendingCarriageReturn) lines[*open[h].index] += "<0D>";
  }
  return lines;
}

}  // namespace host
