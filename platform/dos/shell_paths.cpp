#include "platform/dos/shell_paths.h"

#include <algorithm>
#include <vector>

#include "platform/dos/dos_names.h"

namespace pc::dos::shell {

namespace {

std::vector<std::string> componentsOf(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('\\', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string_view withoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  return name;
}

}  // namespace

std::optional<std::string> withoutDotDirectories(std::string_view target, const std::string& currentDirectory) {
  if (target.find('.') == std::string_view::npos) return std::string(target);
  target = withoutDrive(target);
  std::vector<std::string> parts;
  if (target.empty() || target.front() != '\\') parts = componentsOf(currentDirectory);
  for (const std::string& part : componentsOf(target)) {
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
  }
  std::string path;
  for (const std::string& part : parts) path += "\\" + part;
  return path.empty() ? "\\" : path;
}

std::string displayFolder(std::string_view folder, const std::string& currentDirectory) {
  folder = withoutDrive(folder);
  std::vector<std::string> parts;
  if (folder.empty() || folder.front() != '\\') parts = componentsOf(currentDirectory);
  for (const std::string& part : componentsOf(folder)) parts.push_back(upperAscii(part));
  std::string path = "C:";
  for (const std::string& part : parts) path += "\\" + part;
  return parts.empty() ? "C:\\" : path;
}

}  // namespace pc::dos::shell
