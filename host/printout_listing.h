// A printer stream as text a person can read and diff: one command or text
// run a line, bit images by their header and a checksum of their columns.
// It sits beside each printer-stream golden, so that a change of the bytes
// shows as a change of commands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// The listing of an ESC/P stream: UTF-8 text, each line ending in "\n".
std::string listEscP(std::string_view bytes);

// Writes the listing of `bytes` to `file`, replaced whole or not at all.
// Throws std::runtime_error naming the file and the reason.
void writePrintoutListing(std::string_view bytes, const std::filesystem::path& file);

}  // namespace host
