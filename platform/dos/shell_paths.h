// Folder names as COMMAND.COM's commands take them: DOS itself takes no
// "." or ".." in a name, so the interpreter turns such a name into a path
// from the root before it calls DOS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc::dos::shell {

// `target` with "." and ".." resolved against `currentDirectory` (as DOS
// function 47h gives it, no leading backslash); a name without dots comes
// back as it was. None when ".." would climb above the root.
std::optional<std::string> withoutDotDirectories(std::string_view target, const std::string& currentDirectory);

// "C:\DIR\SUB" for a folder name (relative, rooted or empty for the
// current folder), upper case, without a trailing backslash below the root.
std::string displayFolder(std::string_view folder, const std::string& currentDirectory);

}  // namespace pc::dos::shell
