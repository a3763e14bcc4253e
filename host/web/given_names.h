// The names a file given to the page (picked, dropped, handed over by a
// script of the page) is kept under. The browser gives the name the user's
// system had, any characters at all; what is kept is one plain name that
// stays inside its folder and never replaces a file already there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host::web {

// For the folder that session scripts of the page read from: the last part
// of the name (after / or \), each character outside A-Z a-z 0-9 . _ -
// made "_", no leading dot, at most 64 characters; "picture" for nothing.
std::string hostFileName(std::string_view given);

// For the drive C:: the last part of the name in upper case, only the
// characters DOS takes (A-Z 0-9 _ -), at most 8 before the last dot and 3
// after it; "BILD" for a name with nothing left.
std::string dosFileName(std::string_view given);

// `dosName` when no file of the folder has that name in any case, else
// the first free of NAME~1 ... NAME~99 (the name cut to six characters,
// the extension kept). Throws std::runtime_error when all are taken.
std::string freeDosName(const std::filesystem::path& folder, const std::string& dosName);

}  // namespace host::web
