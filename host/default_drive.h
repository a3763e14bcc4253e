// The drive C: that dumpo-pc lays out when no --drive is given.
#pragma once

#include <filesystem>

namespace host {

// OUT/drive-c, made a folder when it is not one; a session takes its
// DriveLock on this folder before laying it out.
std::filesystem::path defaultDriveFolder(const std::filesystem::path& outDir);

// Lays out OUT/drive-c anew (its old content is replaced, the folder itself
// stays, so a lock taken on it holds) with AUTOEXEC.BAT, DUMINS.BAT and
// the sample files (RECHNUNG.TXT, CGA.PNG, EGA.PNG); DOS adds the program
// files at power-on. Each file appears complete or
// not at all.
std::filesystem::path layOutDefaultDrive(const std::filesystem::path& outDir);

// The first five lines of DUMINS.BAT, which come with the programs, and
// the tail INSTALL writes when it ends without an installation.
extern const char* const kDuminsBat;
extern const char* const kAutoexecBat;

}  // namespace host
