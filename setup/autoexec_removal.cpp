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
  bool copyOpen = files.openText(copy, kAutoexecCopy, 1) && files.startWriting(copy);
  CopyOutcome outcome = copyWithoutDriverLines(files, source, copy);
  // The copy is closed, with its 1Ah, before anything happens to the
  // original, and the original is only replaced by a complete copy.
  bool copyOk = copyOpen && outcome.ok;
  copyOk = files.closeText(copy) && copyOk;
  files.closeText(source);
  if (!copyOk) return RemovalResult::OriginalKept;
  files.deleteFile(kAutoexecBat);
  if (!files.renameFile(copy, kAutoexecBat)) return RemovalResult::NotReplaced;
  return outcome.found ? RemovalResult::Removed : RemovalResult::NotFound;
}

}  // namespace setup
