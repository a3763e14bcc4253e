// Taking the driver lines out of "\AUTOEXEC.BAT": every other line is
// copied to "\AUTOEXEC.$$$", which then takes the old file's name. DOS
// cannot rename over a file, so the original goes first; between the two
// calls the complete copy is the user's file. A copy that could not be
// completed is deleted again.
#pragma once

#include <string_view>

#include "setup/file_io.h"

namespace setup {

// A driver line: the five characters from its first capital D are "Dumpo".
bool isDriverLine(std::string_view line);

enum class RemovalResult {
  NoAutoexec,     // missing or read-only
  Removed,        // at least one driver line was taken out
  NotFound,       // no driver line; the file was rewritten all the same
  OriginalKept,   // reading or writing the copy failed; AUTOEXEC.BAT untouched
  NotReplaced,    // the new content stays in \AUTOEXEC.$$$
  // The rename failed and \AUTOEXEC.$$$ is gone (something else on the
  // drive took it), so the new content is lost:
  ReplacedMeanwhile,  // another AUTOEXEC.BAT stands there now
  CopyLost,           // no AUTOEXEC.BAT is left
};

RemovalResult removeDriverLines(FileIO& files);

}  // namespace setup
