#include "host/demo.h"

namespace host {

// Loads DUMPO24H, paints a colour text screen, opens the menu with PrtSc,
// accepts the defaults with Enter and prints the screen on LPT1.
const char* const kDemoScript = R"(# dumpo-pc demo session
adapter cga
printer lpt1 lpt1.prn
run DUMPO24H CGA LPT1
mode 3
fill 17h " "
text 0 0 70h "  Datei  Bearbeiten  Suchen  Optionen                                    Hilfe  "
text 10 3 1Fh "╔══════════════════ Rechnung Nr. 4711 ═══════════════════╗"
text 10 4 1Fh "║                                                        ║"
text 10 5 1Fh "║  Kunde:   Müller & Söhne GmbH, Bahnhofstraße 12        ║"
text 10 6 1Fh "║  Datum:   23.12.1988                                   ║"
text 10 7 1Fh "║                                                        ║"
text 10 8 1Fh "║  Pos.  Artikel                  Menge      Betrag      ║"
text 10 9 1Fh "║  ────  ───────────────────────  ─────  ────────────    ║"
text 10 10 1Fh "║   1    Drucker, 24 Nadeln           1    1.298,00 DM   ║"
text 10 11 1Fh "║   2    Farbband, vierfarbig         3       59,70 DM   ║"
text 10 12 1Fh "║   3    Endlospapier, 2000 Blatt     2       39,80 DM   ║"
text 10 13 1Fh "║                                                        ║"
text 10 14 1Fh "╚════════════════════════════════════════════════════════╝"
text 48 16 1Eh "Summe: 1.397,50 DM"
text 10 18 4Fh " Achtung: "
text 21 18 1Ch "Zahlbar innerhalb von 14 Tagen ohne Abzug."
text 10 20 2Fh " OK "
text 16 20 1Ah "Grün ist gut, "
text 30 20 1Dh "Magenta ist schön, "
text 49 20 1Bh "Cyan ist kühl."
text 0 24 30h " F1 Hilfe  F2 Sichern  F10 Menü                                                 "
save-screen screen.png
tones
key prtsc
save-screen menu.png
key enter
tones
printed lpt1
status
save-printout lpt1 printout.png
)";

}  // namespace host
