// The host file a printer's bytes go to: opened for appending, written in
// blocks, and flushed before anyone looks at it. Write errors of the host
// are thrown as std::runtime_error, never dropped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pc {

class CaptureFile {
 public:
  explicit CaptureFile(std::filesystem::path path);
  ~CaptureFile();  // flushes; an error then goes to standard error
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  void open();
  void append(uint8_t byte);
  void flush();
  const std::filesystem::path& path() const { return path_; }

 private:
  [[noreturn]] void fail(const char* what, int error);

  static constexpr size_t kBlock = 4096;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string pending_;
};

}  // namespace pc
