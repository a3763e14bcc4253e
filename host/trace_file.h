// The file the PC's trace goes to. Lines are written on the PC thread
// while it works; a failed write is kept and reported by flush(), on the
// script thread between commands, as a failure of the session.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/trace.h"

namespace host {

class TraceFile : public pc::TraceSink {
 public:
  // Creates or empties `file`; `name` is how messages call it.
  TraceFile(std::filesystem::path file, std::string name);

  void line(std::string_view text) override;
  // Writes out what is buffered; throws "cannot write NAME: REASON" once
  // any write failed.
  void flush();
  const std::filesystem::path& path() const { return path_; }

 private:
  void noteFailure();

  std::filesystem::path path_;
  std::string name_;
  std::ofstream out_;
  bool failed_ = false;
  int error_ = 0;  // errno of the first failed write
};

}  // namespace host
