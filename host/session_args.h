// Reading the words of a session command: ports, file names.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "host/script.h"
#include "platform/pc.h"

namespace host {

pc::PortName portArg(const Command& c, size_t index);
// A file the script names: relative to the script's folder (reading) or
// to the output folder (writing); it may not climb out of that folder.
std::filesystem::path fileIn(const std::filesystem::path& dir, const std::string& name);
std::string readWholeFile(const std::filesystem::path& file);
// A file a script reads (load-cells, load-image): a regular file inside
// the script's folder once links are resolved, of at most `maxBytes`.
// Anything else (a link out of the folder, a device, a FIFO, a folder, a
// file that is too large) is a ScriptError naming the file.
std::string readScriptInput(const std::filesystem::path& dir, const std::string& name, size_t maxBytes);

}  // namespace host
