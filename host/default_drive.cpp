#include "host/default_drive.h"

#include <fstream>
#include <stdexcept>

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

void writeFile(const std::filesystem::path& file, const char* text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::filesystem::path layOutDefaultDrive(const std::filesystem::path& outDir) {
  std::filesystem::path drive = outDir / "drive-c";
  std::filesystem::remove_all(drive);
  std::filesystem::create_directories(drive);
  writeFile(drive / "AUTOEXEC.BAT", kAutoexecBat);
  writeFile(drive / "DUMINS.BAT", kDuminsBat);
  return drive;
}

}  // namespace host
