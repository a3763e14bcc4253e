// Whole files of the host read in one piece.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// The file's bytes, or nothing when it cannot be opened or read to its end.
std::optional<std::string> readHostFile(const std::filesystem::path& file);

}  // namespace host
