// SHOW's command line: "SHOW DATEI.PNG [MODUS]", the mode written as the
// session scripts' `mode` command writes it (6, 10h, 0Eh, 0x10).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc::programs {

struct ShowArguments {
  std::string file;
  std::optional<uint8_t> mode;  // none: the best graphics mode of the display
  std::string modeText;         // the mode as the user wrote it, for messages
};

enum class ArgumentError { None, Usage, BadMode };

struct ParsedArguments {
  ShowArguments arguments;
  ArgumentError error = ArgumentError::None;
};

// `tail` is the command tail as DOS hands it over (leading blank, no CR).
ParsedArguments parseShowArguments(std::string_view tail);

// A mode number: decimal, hexadecimal with a trailing h or a leading 0x;
// nothing for anything else or a value above FFh.
std::optional<uint8_t> parseModeNumber(std::string_view text);

// How messages write a mode number: 4, 6, 0Dh, 10h.
std::string modeName(uint8_t mode);

}  // namespace pc::programs
