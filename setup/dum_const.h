// Constants of INSTALL: file names, messages, screen places and keys.
// Texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace setup {

// ---- title and screen places --------------------------------------------
inline constexpr std::string_view kTitle = "QUARN Dumpo Installationsprogramm, Version 1.10";

inline constexpr uint8_t kScreenColumns = 80;
inline constexpr uint8_t kScreenRows = 25;
inline constexpr uint16_t kScreenCells = 2000;
inline constexpr uint16_t kScreenBytes = 4000;

inline constexpr uint8_t kFrameLeft = 0, kFrameTop = 1, kFrameRight = 79, kFrameBottom = 23;
inline constexpr uint8_t kMainMenuColumn = 28, kMainMenuRow = 3;
inline constexpr uint8_t kSubmenuRow = 13;
inline constexpr uint8_t kPrinterClassColumn = 50, kPrinterClassRow = 17;

// The command-line row: the prompt ends in two blanks, and the command line
// starts on the second of them (column 18).
inline constexpr uint8_t kCommandRow = 22;
inline constexpr uint8_t kCommandFillColumn = 2, kCommandFillCount = 76;
inline constexpr std::string_view kCommandPrompt = "Befehls-Zeile >  ";

// Cursor start line with bit 5 set hides the cursor.
inline constexpr uint8_t kHiddenCursorStart = 0x20, kHiddenCursorEnd = 0x28;

inline constexpr uint8_t kMonochromeTextMode = 7;
inline constexpr uint8_t kColourTextMode = 3;
inline constexpr uint8_t kClearAttr = 0x07;

// ---- keys (DOS direct console input) --------------------------------------
inline constexpr uint8_t kKeyEnter = 0x0D;
inline constexpr uint8_t kKeyExtended = 0x00;
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanDown = 0x50;

// menuSelect's answer when the user leaves a submenu.
inline constexpr int kMenuLeft = 99;

// ---- files ---------------------------------------------------------------
inline constexpr std::string_view kDuminsBat = "DUMINS.BAT";
inline constexpr std::string_view kAutoexecBat = "\\AUTOEXEC.BAT";
inline constexpr std::string_view kAutoexecCopy = "\\AUTOEXEC.$$$";
inline constexpr std::string_view kDumpoBat = "\\DUMPO.BAT";
inline constexpr std::string_view kCommandCom = "\\COMMAND.COM";

inline constexpr int kDuminsFixedLines = 5;
// Lines are read into a buffer of 255 characters: 254 and the NUL.
inline constexpr std::size_t kLineCapacity = 254;
inline constexpr std::size_t kNameCapacity = 80;
inline constexpr std::size_t kDirectoryCapacity = 64;
inline constexpr uint8_t kEndOfFile = 0x1A;

// The AUTOEXEC.BAT line that calls \DUMPO.BAT; a driver line is one whose
// first capital D starts these five characters.
inline constexpr std::string_view kDriverLine = "Dumpo";
inline constexpr std::string_view kChangeToRoot = "CD\\";
inline constexpr std::string_view kRemoveKeyword = " REMOVE";
inline constexpr std::string_view kCommandSwitch = "/C ";

// Lines written behind the fixed first lines of DUMINS.BAT.
inline constexpr std::string_view kInstallTailPause = "PAUSE";
inline constexpr std::string_view kInstallTailLoop = "GOTO WEITER";
inline constexpr std::string_view kEndingTail[] = {
    "GOTO ENDE",
    ":FEHLER",
    "ECHO Das Installationprogramm \"INSTALL.EXE\" konnte nicht gefunden werden!",
    ":ENDE",
};

// ---- messages --------------------------------------------------------------
inline constexpr std::string_view kKeyPrompt = "Zur Fortsetzung bitte eine beliebige Taste bet\x84tigen ...";
inline constexpr std::string_view kNoAutoexec = "Die Datei AUTOEXEC.BAT ist auf dem aktivem Laufwerk nicht vorhanden!";
inline constexpr std::string_view kWriteDone = "Schreibvorgang erfolgreich beendet.";
inline constexpr std::string_view kNoCommandCom = "COMMAND.COM ist nicht auf dem aktiven Laufwerk vorhanden!";
inline constexpr std::string_view kDriverLinesRemoved = "Print Screen aus der AUTOEXEC.BAT Datei gel\x94scht!";
inline constexpr std::string_view kNoDriverLine =
    "Der Print Screen Befehl konnte nicht in AUTOEXEC.BAT gefunden werden!";

// Failures the user must hear about rather than a success report.
inline constexpr std::string_view kAutoexecWriteFailed =
    "Fehler beim Schreiben der Datei AUTOEXEC.BAT!";
inline constexpr std::string_view kDumpoBatWriteFailed = "Fehler beim Schreiben der Datei \\DUMPO.BAT!";
inline constexpr std::string_view kAutoexecKept =
    "Fehler beim Lesen oder Schreiben, AUTOEXEC.BAT wurde nicht ver\x84ndert!";
inline constexpr std::string_view kAutoexecNotReplaced =
    "AUTOEXEC.BAT nicht ersetzt, der neue Inhalt steht in \\AUTOEXEC.$$$!";
inline constexpr std::string_view kAutoexecReplacedMeanwhile =
    "AUTOEXEC.BAT wurde zugleich von anderer Seite ersetzt, bitte pr\x81" "fen!";
inline constexpr std::string_view kAutoexecCopyLost =
    "AUTOEXEC.BAT gel\x94scht, \\AUTOEXEC.$$$ fehlt: der neue Inhalt ist verloren!";

// Program start errors by DOS error code; any other code gets the last.
inline constexpr std::string_view kExecBadFunction = "Das Al-Register enthielt nicht 00H oder 03H!";
inline constexpr std::string_view kExecFileNotFound = "Programm konnte nicht gefunden werden!";
inline constexpr std::string_view kExecPathNotFound = "Verzeichnis ung\x81ltig oder nicht vorhanden!";
inline constexpr std::string_view kExecNoMemory = "Nicht genug Speicherpatz zum Laden des Programms!";
inline constexpr std::string_view kExecOtherError = "Ein undefinierter Fehler ist aufgetreten!";

// Every message stands on one row of the second screen.
constexpr bool fitsOneRow(std::string_view text) { return text.size() <= kScreenColumns; }
static_assert(fitsOneRow(kKeyPrompt) && fitsOneRow(kNoAutoexec) && fitsOneRow(kWriteDone) &&
              fitsOneRow(kNoCommandCom) && fitsOneRow(kDriverLinesRemoved) && fitsOneRow(kNoDriverLine) &&
              fitsOneRow(kAutoexecWriteFailed) && fitsOneRow(kDumpoBatWriteFailed) && fitsOneRow(kAutoexecKept) &&
              fitsOneRow(kAutoexecNotReplaced) && fitsOneRow(kAutoexecReplacedMeanwhile) &&
              fitsOneRow(kAutoexecCopyLost) && fitsOneRow(kExecBadFunction) && fitsOneRow(kExecFileNotFound) &&
              fitsOneRow(kExecPathNotFound) && fitsOneRow(kExecNoMemory) && fitsOneRow(kExecOtherError));

}  // namespace setup
