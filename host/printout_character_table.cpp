#include "host/printout_character_table.h"

#include <array>
#include <string_view>

#include "host/utf8.h"
#include "platform/video/cp437.h"

namespace host {

namespace {

// The twelve positions that the international character sets change.
constexpr std::string_view kNationalPositions = "#$@[\\]^`{|}~";

// By ESC R n: what each of kNationalPositions prints, as Unicode.
constexpr std::array<std::u32string_view, 8> kCountries{{
    U"#$@[\\]^`{|}~",  // 0 USA
    U"#$àºç§^`éùè¨",    // 1 France
    U"#$§ÄÖÜ^`äöüß",   // 2 Germany
    U"£$@[\\]^`{|}~",  // 3 United Kingdom
    U"#$@ÆØÅ^`æøå~",   // 4 Denmark I
    U"#¤ÉÄÖÅÜéäöåü",   // 5 Sweden
    U"#$@º\\é^ùàòèì",  // 6 Italy
    U"₧$@¡Ñ¿^`¨ñ}~",   // 7 Spain I
}};

char32_t nationalCharacter(uint8_t country, size_t position) { return kCountries[country][position]; }

}  // namespace

bool CharacterTable::select(uint8_t n) {
  if (n >= '0' && n <= '9') n = uint8_t(n - '0');  // printers take the digits too
  if (n > 3) return false;
  italicsTable_ = n == 0;
  return true;
}

bool CharacterTable::selectCountry(uint8_t n) {
  if (n >= kCountries.size()) return false;
  country_ = n;
  return true;
}

std::optional<PrintedCharacter> CharacterTable::lookUp(uint8_t byte) const {
  if (byte >= 0x80 && byte < 0xA0 && (italicsTable_ || !upperControlsPrint_)) return std::nullopt;
  if (byte >= 0x80 && italicsTable_) {
    if (byte == 0xFF) return std::nullopt;
    PrintedCharacter slanted = *lookUp(uint8_t(byte - 0x80));
    slanted.italic = true;
    return slanted;
  }
  if (byte < 0x20 || byte == 0x7F) return std::nullopt;
  const size_t position = kNationalPositions.find(char(byte));
  if (byte >= 0x80 || position == std::string_view::npos || country_ == 0) return PrintedCharacter{byte, false};
  // A national character CP437 lacks (Ø, ¤) prints as the ASCII one.
  std::optional<uint8_t> glyph = pc::unicodeToCp437(nationalCharacter(country_, position));
  return PrintedCharacter{glyph ? *glyph : byte, false};
}

// Every glyph's text is one whole character.
char32_t unicodeOfGlyph(uint8_t glyph) { return decodeUtf8(pc::cp437ToUtf8(glyph)).value; }

}  // namespace host
