#include "platform/dos/shell_prompt.h"

#include <array>
#include <cctype>

namespace pc::dos::shell {

namespace {

struct FixedPiece {
  char code;
  std::string_view text;
};
constexpr std::array kFixedPieces = {
    FixedPiece{'G', ">"},  FixedPiece{'L', "<"},      FixedPiece{'B', "|"},
    FixedPiece{'Q', "="},  FixedPiece{'$', "$"},      FixedPiece{'_', "\r\n"},
    FixedPiece{'E', "\x1B"}, FixedPiece{'H', "\x08 \x08"}, FixedPiece{'N', "C"},
};

std::string piece(char code, const PromptFacts& facts) {
  if (code == 'P') return "C:\\" + facts.currentDirectory;
  if (code == 'V') return versionLine(facts.version);
  for (const FixedPiece& fixed : kFixedPieces) {
    if (fixed.code == code) return std::string(fixed.text);
  }
  return {};  // an unknown letter, and $T and $D (this DOS keeps no clock), show nothing
}

}  // namespace

std::string expandPrompt(std::string_view text, const PromptFacts& facts) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out += text[i];
    } else if (i + 1 < text.size()) {
      out += piece(char(std::toupper(static_cast<unsigned char>(text[++i]))), facts);
    }
  }
  return out;
}

std::string versionLine(const std::string& version) { return "MS-DOS Version " + version; }

}  // namespace pc::dos::shell
