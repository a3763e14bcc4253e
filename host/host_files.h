// Whole files of the host read in one piece.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace host {

// The file's bytes, or nothing when it cannot be opened or read to its end.
std::optional<std::string> readHostFile(const std::filesystem::path& file);

// A regular file of at most `maxBytes`, read without blocking on a FIFO or
// a device: its bytes, or why it cannot be had ("is not a regular file",
// "is larger than N bytes", or the operating system's reason).
struct FileRefusal {
  std::string reason;
};
std::variant<std::string, FileRefusal> readRegularFile(const std::filesystem::path& file, size_t maxBytes);

}  // namespace host
