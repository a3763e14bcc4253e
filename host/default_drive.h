// The drive C: that dumpo-pc lays out when no --drive is given.
#pragma once

#include <filesystem>

namespace host {

// Lays out OUT/drive-c anew (its old content is replaced) with
// AUTOEXEC.BAT and DUMINS.BAT; DOS adds the program files at power-on.
std::filesystem::path layOutDefaultDrive(const std::filesystem::path& outDir);

// The first five lines of DUMINS.BAT, which come with the programs, and
// the tail INSTALL writes when it ends without an installation.
extern const char* const kDuminsBat;
extern const char* const kAutoexecBat;

}  // namespace host
