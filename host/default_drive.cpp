#include "host/default_drive.h"

#include <vector>

#include "host/sample_files.h"
#include "platform/dos/whole_file.h"

namespace host {

// DUMINS.BAT starts INSTALL from the current folder; INSTALL rewrites
// everything behind line 5. The label WEITER brings the user back to
// INSTALL after a driver was loaded; FEHLER reports a missing INSTALL.EXE.
const char* const kDuminsBat =
    "@ECHO OFF\r\n"
    ":WEITER\r\n"
    "IF NOT EXIST INSTALL.EXE GOTO FEHLER\r\n"
    "INSTALL\r\n"
    "REM Ab hier schreibt INSTALL\r\n"
    "GOTO ENDE\r\n"
    ":FEHLER\r\n"
    "ECHO Das Installationprogramm \"INSTALL.EXE\" konnte nicht gefunden werden!\r\n"
    ":ENDE\r\n";

const char* const kAutoexecBat =
    "@ECHO OFF\r\n"
    "PROMPT $P$G\r\n"
    "PATH C:\\\r\n";

namespace {

// Everything in the folder goes, but not the folder: a session's lock is
// held on the folder itself.
void emptyFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path());
  for (const auto& entry : entries) std::filesystem::remove_all(entry);
}

}  // namespace

std::filesystem::path defaultDriveFolder(const std::filesystem::path& outDir) {
  std::filesystem::path drive = outDir / "drive-c";
  // A link or a file of that name is replaced, never followed.
  if (std::filesystem::is_symlink(drive) || (std::filesystem::exists(drive) && !std::filesystem::is_directory(drive))) {
    std::filesystem::remove_all(drive);
  }
  std::filesystem::create_directories(drive);
  return drive;
}

std::filesystem::path layOutDefaultDrive(const std::filesystem::path& outDir) {
  std::filesystem::path drive = defaultDriveFolder(outDir);
  emptyFolder(drive);
  pc::dos::writeWholeFile(drive / "AUTOEXEC.BAT", kAutoexecBat, pc::dos::Placing::Replace);
  pc::dos::writeWholeFile(drive / "DUMINS.BAT", kDuminsBat, pc::dos::Placing::Replace);
  for (const SampleFile& sample : sampleFiles()) {
    pc::dos::writeWholeFile(drive / sample.name, sample.content, pc::dos::Placing::Replace);
  }
  return drive;
}

}  // namespace host
