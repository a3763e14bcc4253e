// RECHNUNG.TXT: a dealer's invoice of the time, with a letterhead, a
// table of items drawn in the box characters of code page 437, the
// Mehrwertsteuer of 14 % and the total in DM.
#include <stdexcept>
#include <string_view>

#include "host/sample_files.h"
#include "platform/video/cp437.h"

namespace host {

namespace {

// The strings are UTF-32, so one element is one character and becomes one byte, which keeps the
// box columns aligned. The amounts are typed in, not computed: 4 x 18,50 gives 74,00, the six
// items add up to 1.104,50, 14 % of that is 154,63, and both together make 1.259,13. A changed
// price has to be carried through all of these by hand.
constexpr std::u32string_view kInvoiceLines[] = {
    U"╔═════════════════════════════════════════════╗",
    U"║  Bürotechnik Quarn GmbH                     ║",
    U"║  Computer · Drucker · Zubehör               ║",
    U"║  Hauptstraße 12, 4000 Düsseldorf 1          ║",
    U"║  Telefon (0211) 37 48 20                    ║",
    U"╚═════════════════════════════════════════════╝",
    U"",
    U"Herrn",
    U"Günter Schäfer",
    U"Lindenallee 7",
    U"5000 Köln 41                              Düsseldorf, 14.03.1988",
    U"",
    U"RECHNUNG Nr. 88-0317                      Kunden-Nr. 10442",
    U"",
    U"┌─────┬────────────────────────────────────┬───────┬───────────┬────────────┐",
    U"│ Pos │ Artikel                            │ Menge │  Preis DM │  Betrag DM │",
    U"├─────┼────────────────────────────────────┼───────┼───────────┼────────────┤",
    U"│   1 │ Farbband für 24-Nadel-Drucker      │     4 │     18,50 │      74,00 │",
    U"│   2 │ Endlospapier 12\", 2000 Blatt       │     2 │     39,90 │      79,80 │",
    U"│   3 │ Druckerkabel Centronics, 2 m       │     1 │     29,00 │      29,00 │",
    U"│   4 │ Disketten 5¼\" DS/DD, 10 Stück      │     3 │     24,90 │      74,70 │",
    U"│   5 │ Druckertreiber QUARN Dumpo 1.10    │     1 │    149,00 │     149,00 │",
    U"│   6 │ EGA-Grafikkarte, 256 KB            │     1 │    698,00 │     698,00 │",
    U"├─────┴────────────────────────────────────┴───────┴───────────┴────────────┤",
    U"│ Summe netto                                                      1.104,50 │",
    U"│ zuzüglich 14 % Mehrwertsteuer                                      154,63 │",
    U"╞═══════════════════════════════════════════════════════════════════════════╡",
    U"│ Rechnungsbetrag                                                  1.259,13 │",
    U"└───────────────────────────────────────────────────────────────────────────┘",
    U"",
    U"Zahlbar innerhalb von 14 Tagen ohne Abzug.",
    U"Bankverbindung: Stadtsparkasse Düsseldorf, BLZ 300 501 10, Kto. 1 234 567",
    U"",
    U"Vielen Dank für Ihren Auftrag!",
};

}  // namespace

std::string invoiceText() {
  std::string text;
  // An empty entry becomes a bare CR LF, and the last line ends in one as well.
  for (std::u32string_view line : kInvoiceLines) {
    for (char32_t ch : line) {
      // One character gives one byte whatever its length in UTF-8: ü, two bytes there, becomes the
      // single byte 0x81.
      std::optional<uint8_t> byte = pc::unicodeToCp437(ch);
      // The text is fixed at compile time, so a character without a byte is a mistake in the
      // table, not bad input; hence logic_error.
      if (!byte) throw std::logic_error("the invoice holds a character code page 437 lacks");
      text += char(*byte);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace host
