// Whole files the host lays into a drive folder (programs, batch files):
// written under a name DOS can never resolve, made durable, and only then
// given their name in one step. A crash or a full disk leaves the folder as
// it was or holding the complete file, never a part of it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pc::dos {

enum class Placing {
  Replace,       // an existing file of that name is replaced whole
  KeepExisting,  // an existing file of that name stays; nothing is written
};

// `dirFd` is the open folder, `name` the host name in it, `shown` the path
// for messages. Returns false when KeepExisting found the name taken.
// Throws std::runtime_error when the file cannot be written; nothing of it
// is left behind then.
bool writeWholeFile(int dirFd, const std::string& name, std::string_view content, Placing how,
                    const std::filesystem::path& shown);
bool writeWholeFile(const std::filesystem::path& file, std::string_view content, Placing how);

// Moves `from` to `to` in one step and refuses (EEXIST) when `to` exists,
// so a file that appeared there after a look is never overwritten.
// Returns 0 or the errno.
int renameNoReplace(int fromDir, const char* from, int toDir, const char* to);

}  // namespace pc::dos
