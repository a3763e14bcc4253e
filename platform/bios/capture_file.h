// The host file a printer's bytes go to: emptied when the session opens it
// (or kept and appended to), written in blocks, and flushed before anyone
// looks at it. Write errors of the host are thrown as std::runtime_error,
// never dropped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pc {

class CaptureFile {
 public:
  CaptureFile(std::filesystem::path path, bool append);
  ~CaptureFile();  // flushes; an error not reported before goes to standard error
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  void open();
  // Inline: a print appends a byte for every interrupt 17h.
  void append(uint8_t byte) {
    pending_.push_back(byte);
    if (pending_.size() >= kBlock) flush();
  }
  void append(const uint8_t* bytes, size_t count) {
    while (count > 0) {
      size_t part = std::min(count, kBlock - std::min(kBlock, pending_.size()));
      pending_.insert(pending_.end(), bytes, bytes + part);
      bytes += part;
      count -= part;
      if (pending_.size() >= kBlock) flush();
    }
  }
  void flush();
  const std::filesystem::path& path() const { return path_; }

 private:
  [[noreturn]] void fail(const char* what, int error);

  static constexpr size_t kBlock = 4096;
  std::filesystem::path path_;
  bool append_;
  bool failed_ = false;  // an error was thrown already: say it only once
  std::FILE* file_ = nullptr;
  std::vector<uint8_t> pending_;  // a block's room, reserved once
};

}  // namespace pc
