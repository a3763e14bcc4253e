#include "driver/install/messages.h"

#include <string>

namespace dumpo {

namespace {

// Indexed by Error.
constexpr std::string_view kErrors[] = {
    "Leere Option in der Kommandozeile.",
    "Ung\x81ltige Option in der Kommandozeile.",
    "Es kann nur ein Drucker-Anschlu\xE1 angegeben werden.",
    "Es ist keine MDA vorhanden, oder sie ist nicht initialisiert.",
    "Es ist keine HGC vorhanden, oder sie ist nicht initialisiert.",
    "Es ist keine CGA vorhanden, oder sie ist nicht initialisiert.",
    "Es ist keine EGA vorhanden, oder sie ist nicht initialisiert.",
    "Ung\x81ltige Kombination von Video-Adaptern angegeben.",
    "Es mu\xE1 ein Video Adapter angegeben werden.",
    "EGA Modus Konflikt.",
    "Es mu\xE1 ein Drucker-Anschlu\xE1 angegeben werden.",
    "PrintScreen ist schon resident.",
    "Es ist kein residentes PrintScreen vorhanden.",
    "PrintScreen kann nicht entfernt werden.",
};

// Indexed by Report.
constexpr std::string_view kReports[] = {
    "IBM Monochrome Display Adapter installiert.",
    "Hercules Graphics Card installiert.",
    "IBM Color Graphics Adapter installiert.",
    "IBM Enhanced Graphics Adapter (Monochrom) installiert.",
    "IBM Enhanced Graphics Adapter (64 Farben) installiert.",
    "IBM Enhanced Graphics Adapter (16 Farben) installiert.",
    "Parallele Schnittstelle 1 (LPT1) installiert.",
    "Parallele Schnittstelle 2 (LPT2) installiert.",
    "Parallele Schnittstelle 3 (LPT3) installiert.",
    "Serielle Schnittstelle 1 (COM1) installiert.",
    "Serielle Schnittstelle 2 (COM2) installiert.",
    "Programmierbare Farbpalette f\x81r EGA installiert.",
    "Programmierbare Farbpalette f\x81r EGA entfernt.",
    "Programmierbarer 8x8-Zeichengenerator f\x81r CGA installiert.",
    "Programmierbarer 8x8-Zeichengenerator f\x81r CGA entfernt.",
    "PrintScreen Utility aus dem Speicher entfernt.",
};

static_assert(std::size(kErrors) == size_t(Error::CannotRemove) + 1);
static_assert(std::size(kReports) == size_t(Report::Removed) + 1);

}  // namespace

std::string_view errorText(Error e) { return kErrors[size_t(e)]; }
std::string_view reportText(Report r) { return kReports[size_t(r)]; }

void writeLine(const pc::guest::DosClient& dos, uint16_t handle, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  dos.writeText(handle, line);
}

void fail(const pc::guest::DosClient& dos, Error e) {
  std::string line = "*** Dumpo: ";
  line += errorText(e);
  line += "\r\n\a";
  dos.writeText(kStderr, line);
  dos.exit(kExitError);
}

void report(const pc::guest::DosClient& dos, Report r) { writeLine(dos, kStdout, reportText(r)); }

}  // namespace dumpo
