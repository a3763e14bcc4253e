#include "host/session_args.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "host/host_files.h"

namespace host {

namespace {

const std::map<std::string, pc::PortName>& portNames() {
  static const std::map<std::string, pc::PortName> names{{"lpt1", pc::PortName::Lpt1},
                                                          {"lpt2", pc::PortName::Lpt2},
                                                          {"lpt3", pc::PortName::Lpt3},
                                                          {"com1", pc::PortName::Com1},
                                                          {"com2", pc::PortName::Com2}};
  return names;
}

}  // namespace

pc::PortName portArg(const Command& c, size_t index) {
  std::string name = c.args.at(index).text;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  auto it = portNames().find(name);
  if (it == portNames().end()) throw ScriptError("unknown port \"" + c.args[index].text + "\" (lpt1..lpt3, com1, com2)");
  return it->second;
}

std::filesystem::path fileIn(const std::filesystem::path& dir, const std::string& name) {
  std::filesystem::path p(name);
  if (name.empty()) throw ScriptError("a file name is missing");
  if (p.is_absolute() || p.has_root_name()) {
    throw ScriptError("file name \"" + name + "\" must be relative to its folder");
  }
  for (const auto& part : p) {
    if (part == "..") throw ScriptError("file name \"" + name + "\" climbs out of its folder");
  }
  return dir / p;
}

std::string readScriptInput(const std::filesystem::path& dir, const std::string& name, size_t maxBytes) {
  std::filesystem::path file = fileIn(dir, name);
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::canonical(dir, ec);
  if (ec) throw ScriptError("cannot read the script's folder " + dir.string() + ": " + ec.message());
  std::filesystem::path resolved = std::filesystem::canonical(file, ec);
  if (ec) throw ScriptError("cannot read file " + file.string() + ": " + ec.message());
  auto [end, inside] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
  if (end != folder.end()) throw ScriptError("file \"" + name + "\" leads out of the script's folder");
  (void)inside;
  auto bytes = readRegularFile(resolved, maxBytes);
  if (auto* refusal = std::get_if<FileRefusal>(&bytes)) {
    throw ScriptError("cannot read file " + file.string() + ": " + refusal->reason);
  }
  return std::get<std::string>(std::move(bytes));
}

std::string readWholeFile(const std::filesystem::path& file) {
  std::optional<std::string> bytes = readHostFile(file);
  if (!bytes) throw ScriptError("cannot read file " + file.string());
  return *bytes;
}

}  // namespace host
