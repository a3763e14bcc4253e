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

// True when both name one file (the same file reached by two names or a
// link), or would name one file once created.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A regular file of at most `maxBytes`, read without blocking on a FIFO or
// a device: its bytes, or why it cannot be had ("not a regular file",
// "larger than N bytes", or the operating system's reason).
struct FileRefusal {
  std::string reason;
};
std::variant<std::string, FileRefusal> readRegularFile(const std::filesystem::path& file, size_t maxBytes);
// Standard input to its end, at most `maxBytes`.
std::variant<std::string, FileRefusal> readStandardInput(size_t maxBytes);

// Writes `bytes` as the whole file: beside it first, then renamed over it,
// so a failure leaves no half-written file. Throws std::runtime_error
// naming the file and the operating system's reason.
void writeHostFile(const std::filesystem::path& file, const std::string& bytes);

// The operating system's reason for the last failed call (errno).
std::string systemReason();

}  // namespace host
