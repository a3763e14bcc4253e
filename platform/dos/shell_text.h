// COMMAND.COM's pieces of text handling and the messages more than one of
// its commands prints (CP437, German as a German DOS 3.3 prints them).
#pragma once

#include <string>
#include <string_view>

namespace pc::dos::shell {

inline constexpr std::string_view kNotFound = "Befehl oder Dateiname nicht gefunden.\r\n";
inline constexpr std::string_view kPause = "Weiter mit beliebiger Taste . . .";
inline constexpr std::string_view kSyntaxError = "Syntaxfehler\r\n";
inline constexpr std::string_view kFileNotFound = "Datei nicht gefunden\r\n";
inline constexpr std::string_view kAccessDenied = "Zugriff verweigert\r\n";
inline constexpr std::string_view kBadParameter = "Ung\x81ltiger Parameter\r\n";
inline constexpr std::string_view kTooManyParameters = "Zu viele Parameter\r\n";
inline constexpr std::string_view kParameterCount = "Ung\x81ltige Anzahl von Parametern\r\n";
inline constexpr std::string_view kBadDrive = "Ung\x81ltige Laufwerksangabe\r\n";

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

inline std::string_view trim(std::string_view s) {
  s = trimLeft(s);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// `text` right-aligned in `width` columns.
inline std::string padLeft(std::string_view text, size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// `text` left-aligned in `width` columns.
inline std::string padRight(std::string_view text, size_t width) {
  return std::string(text) + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace pc::dos::shell
