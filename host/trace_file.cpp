#include "host/trace_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

TraceFile::TraceFile(std::filesystem::path file, std::string name) : path_(std::move(file)), name_(std::move(name)) {
  errno = 0;
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) noteFailure();
  flush();
}

void TraceFile::noteFailure() {
  if (!failed_) error_ = errno;
  failed_ = true;
}

void TraceFile::line(std::string_view text) {
  if (failed_) return;  // the session ends at the next flush
  errno = 0;
  out_.write(text.data(), std::streamsize(text.size()));
  out_.put('\n');
  if (!out_) noteFailure();
}

void TraceFile::flush() {
  if (!failed_) {
    errno = 0;
    out_.flush();
    if (!out_) noteFailure();
  }
  if (failed_) {
    throw std::runtime_error("cannot write " + name_ + ": " + (error_ ? std::strerror(error_) : "the write failed"));
  }
}

}  // namespace host
