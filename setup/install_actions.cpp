#include "setup/install_actions.h"

#include <span>

#include "setup/autoexec_removal.h"
#include "setup/dum_const.h"
#include "setup/memory_layout.h"
#include "setup/menu_box.h"
#include "setup/message_screen.h"

namespace setup {

namespace {

// Everything after the fixed first lines of DUMINS.BAT is replaced. The
// results are not looked at: without DUMINS.BAT nothing is written.
void writeDuminsTail(SetupState& s, std::span<const std::string_view> lines) {
  TextFile file;
  s.files.openText(file, kDuminsBat, 0);
  s.files.skipLines(file, kDuminsFixedLines);
  s.files.startWriting(file);
  for (std::string_view line : lines) s.files.writeLine(file, line);
  s.files.closeText(file);
}

void installInMemory(SetupState& s) {
  openSecondScreen(s);
  std::string cd = changeDirectoryLine(s);
  const std::string_view lines[] = {cd, s.choices.commandLine, kInstallTailPause, kInstallTailLoop};
  writeDuminsTail(s, lines);
  s.choices.batchPrepared = true;
  s.choices.exitRequested = true;
}

// Appends the "Dumpo" line; false when reading or writing failed.
bool appendDriverLine(SetupState& s) {
  TextFile file;
  if (!s.files.openText(file, kAutoexecBat, 0)) return false;
  bool ok = s.files.skipToEnd(file);
  // A failed read leaves the position inside the file: writing there would
  // cut the user's lines off.
  if (ok) {
    uint32_t usersEnd = file.position;
    ok = s.files.startWriting(file) && s.files.writeLine(file, kDriverLine);
    // A line cut short by a full disk would run as a command of its own:
    // the file ends where the user's lines end.
    if (!ok) s.files.cutAt(file, usersEnd);
  }
  return s.files.closeText(file) && ok;
}

bool writeDumpoBat(SetupState& s) {
  TextFile file;
  std::string cd = changeDirectoryLine(s);
  bool ok = s.files.openText(file, kDumpoBat, 1);
  ok = s.files.writeLine(file, cd) && ok;
  ok = s.files.writeLine(file, s.choices.commandLine) && ok;
  ok = s.files.writeLine(file, kChangeToRoot) && ok;
  return s.files.closeText(file) && ok;
}

void installInAutoexec(SetupState& s) {
  openSecondScreen(s);
  if (!s.files.fileExists(kAutoexecBat)) {
    showMessageAndWait(s, kNoAutoexec);
    clearMenu(s.screen, s.menus.installation, centreColumn(s.menus.installation), kSubmenuRow);
    return;
  }
  // The line is appended every time, also when the file holds one already.
  bool autoexecOk = appendDriverLine(s);
  bool dumpoOk = writeDumpoBat(s);
  std::string_view message = !autoexecOk ? kAutoexecWriteFailed : !dumpoOk ? kDumpoBatWriteFailed : kWriteDone;
  showMessageAndWait(s, message);
}

void removeFromMemory(SetupState& s) {
  const MenuList& classes = s.menus.printerClass;
  drawMenu(s.screen, classes, kPrinterClassColumn, kPrinterClassRow);
  int printerClass = menuSelect(s.screen, s.keys, classes, kPrinterClassColumn, kPrinterClassRow, 0);
  if (printerClass == kMenuLeft) return;
  std::string command = removalCommand(printerClass);
  openSecondScreen(s);
  if (!s.files.fileExists(kCommandCom)) {
    showMessageAndWait(s, kNoCommandCom);
    return;
  }
  // The driver's own messages appear on the second screen.
  uint16_t code = s.instMem.runCommand(command);
  showExecError(s.screen, s.dos, code);
  // A single blank: only the key prompt shows, below the driver's output.
  showMessageAndWait(s, " ");
}

std::string_view removalMessage(RemovalResult result) {
  switch (result) {
    case RemovalResult::NoAutoexec:
      return kNoAutoexec;
    case RemovalResult::Removed:
      return kDriverLinesRemoved;
    case RemovalResult::NotFound:
      return kNoDriverLine;
    case RemovalResult::OriginalKept:
      return kAutoexecKept;
    case RemovalResult::NotReplaced:
      return kAutoexecNotReplaced;
    case RemovalResult::ReplacedMeanwhile:
      return kAutoexecReplacedMeanwhile;
    case RemovalResult::CopyLost:
      return kAutoexecCopyLost;
  }
  return kNoDriverLine;
}

void removeFromAutoexec(SetupState& s) {
  openSecondScreen(s);
  showMessageAndWait(s, removalMessage(removeDriverLines(s.files)));
}

}  // namespace

std::string changeDirectoryLine(SetupState& s) {
  std::string cd(kChangeToRoot);
  if (s.dos.currentDirectory(layout::kDirectory).ok) cd += s.dos.getString(layout::kDirectory, kDirectoryCapacity);
  return cd;
}

std::string removalCommand(int printerClass) {
  OptionWord file = printerClass == 0 ? kWordDumpo24H : kWordDumpo9;
  return std::string(kOptionWords[file]) + std::string(kRemoveKeyword);
}

void installationAction(SetupState& s, int choice) {
  if (choice == 0) installInMemory(s);
  if (choice == 1) installInAutoexec(s);
}

void removalAction(SetupState& s, int choice) {
  const MenuList& removal = s.menus.removal;
  uint8_t column = centreColumn(removal);
  // The removal menu stays visible while the action runs.
  drawMenu(s.screen, removal, column, kSubmenuRow);
  if (choice == 0) removeFromMemory(s);
  if (choice == 1) removeFromAutoexec(s);
  clearMenu(s.screen, removal, column, kSubmenuRow);
}

void resetDuminsTail(SetupState& s) {
  writeDuminsTail(s, kEndingTail);
}

}  // namespace setup
