#include "platform/dos/batch_reader.h"

#include "platform/dos/dos_names.h"

namespace pc::dos {

namespace {
constexpr uint16_t kChunk = 128;
constexpr char kEndOfFile = 0x1A;
constexpr size_t kLabelLength = 8;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

BatchReadResult readBatchLine(const guest::DosClient& dos, const std::string& file, uint32_t offset) {
  guest::DosAnswer opened = dos.open(file, 0);
  if (!opened.ok) return {BatchRead::Missing, {}};
  uint16_t handle = opened.value;
  BatchLine line{{}, offset};
  bool any = false;
  bool ended = false;
  bool afterCarriageReturn = false;
  if (!dos.seekFromStart(handle, offset).ok) ended = true;
  while (!ended) {
    std::optional<std::string> chunk = dos.readText(handle, kChunk);
    if (!chunk || chunk->empty()) break;
    for (char c : *chunk) {
      if (afterCarriageReturn) {
        if (c == '\n') ++line.nextOffset;
        ended = true;
        break;
      }
      if (c == kEndOfFile) {
        ended = true;  // the next read starts at the mark again and ends there
        break;
      }
      any = true;
      ++line.nextOffset;
      if (c == '\r') {
        afterCarriageReturn = true;
        continue;
      }
      if (c == '\n') {
        ended = true;
        break;
      }
      if (line.text.size() < kMaxBatchLine) line.text += c;
    }
  }
  dos.close(handle);
  if (!any) return {BatchRead::End, {}};
  return {BatchRead::Line, line};
}

std::string batchLabelName(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return upperAscii(text.substr(0, std::min(end, kLabelLength)));
}

std::optional<uint32_t> findBatchLabel(const guest::DosClient& dos, const std::string& file, const std::string& label) {
  uint32_t offset = 0;
  while (true) {
    BatchReadResult r = readBatchLine(dos, file, offset);
    if (r.what != BatchRead::Line) return std::nullopt;
    std::string_view text = r.line.text;
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    if (!text.empty() && text.front() == ':' && batchLabelName(text) == label) return r.line.nextOffset;
    offset = r.line.nextOffset;
  }
}

}  // namespace pc::dos
