#include "platform/bios/capture_file.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace pc {

CaptureFile::CaptureFile(std::filesystem::path path, bool append) : path_(std::move(path)), append_(append) {
  pending_.reserve(kBlock);
}

CaptureFile::~CaptureFile() {
  bool failedBefore = failed_;
  try {
    flush();
  } catch (const std::exception& e) {
    if (!failedBefore) std::cerr << e.what() << '\n';
  }
  if (file_ && std::fclose(file_) != 0 && !failed_) {
    std::cerr << "cannot write the printer file " << path_.string() << ": " << std::strerror(errno) << '\n';
  }
}

void CaptureFile::fail(const char* what, int error) {
  failed_ = true;
  throw std::runtime_error(std::string("cannot ") + what + " the printer file " + path_.string() + ": " +
                           std::strerror(error));
}

void CaptureFile::open() {
  if (file_) return;
  file_ = std::fopen(path_.string().c_str(), append_ ? "ab" : "wb");
  if (!file_) fail("open", errno);
  // Our own block is the only buffer, so a failed write leaves exactly
  // the unwritten bytes pending.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

void CaptureFile::flush() {
  if (pending_.empty()) return;
  if (!file_) open();
  errno = 0;
  size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
  int error = errno;
  // What was not written stays pending, so a later flush may still save it.
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(written));
  if (pending_.empty()) return;
  fail("write", error ? error : EIO);
}

}  // namespace pc
