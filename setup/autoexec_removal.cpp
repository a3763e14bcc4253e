#include "setup/autoexec_removal.h"

#include <string>

#include "setup/dum_const.h"

namespace setup {

namespace {

struct CopyOutcome {
  bool found = false;
  bool ok = true;
};

CopyOutcome copyWithoutDriverLines(FileIO& files, TextFile& source, TextFile& copy) {
  CopyOutcome out;
  std::string line;
  for (;;) {
    LineRead r = files.readWholeLine(source, line);
    if (!r.ok) {
      out.ok = false;
      return out;
    }
    if (r.eof && line.empty()) return out;  // the empty read that ends the file
    if (isDriverLine(line)) {
      out.found = true;
    } else if (!files.writeLine(copy, line)) {
      out.ok = false;
      return out;
    }
    if (r.eof) return out;
  }
}

// Only reached after the original was deleted (or could not be): the
// message must name the place where the new content really is.
RemovalResult afterFailedRename(FileIO& files) {
  if (files.fileExists(kAutoexecCopy)) return RemovalResult::NotReplaced;
  return files.fileExists(kAutoexecBat) ? RemovalResult::ReplacedMeanwhile : RemovalResult::CopyLost;
}

}  // namespace

bool isDriverLine(std::string_view line) {
  std::size_t d = line.find('D');
  return d != std::string_view::npos && line.substr(d, kDriverLine.size()) == kDriverLine;
}

RemovalResult removeDriverLines(FileIO& files) {
  if (!files.fileExists(kAutoexecBat)) return RemovalResult::NoAutoexec;
  TextFile source;
  TextFile copy;
  files.openText(source, kAutoexecBat, 0);
  // An old \AUTOEXEC.$$$ is cut off even when no line is copied.
  bool copyOpened = files.openText(copy, kAutoexecCopy, 1);
  bool copyOpen = copyOpened && files.startWriting(copy);
  CopyOutcome outcome = copyWithoutDriverLines(files, source, copy);
  // The copy is closed, with its 1Ah, before anything happens to the
  // original, and the original is only replaced by a complete copy.
  bool copyOk = copyOpen && outcome.ok;
  copyOk = files.closeText(copy) && copyOk;
  files.closeText(source);
  if (!copyOk) {
    // A part of the file (a full disk) would pass for a copy of it.
    if (copyOpened) files.deleteFile(kAutoexecCopy);
    return RemovalResult::OriginalKept;
  }
  files.deleteFile(kAutoexecBat);
  if (!files.renameFile(copy, kAutoexecBat)) return afterFailedRename(files);
  return outcome.found ? RemovalResult::Removed : RemovalResult::NotFound;
}

}  // namespace setup
