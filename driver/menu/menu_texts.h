// The menu's fixed texts per build: the value texts of the four lines, the
// size lists per video mode, the frame and the line markers. All are code
// page 437 bytes; every value text is 21 characters, every frame text 23.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "driver/core/profile.h"

namespace dumpo::menu_texts {

inline constexpr std::size_t kValueWidth = 21;
inline constexpr std::size_t kFrameWidth = 23;

// Line 1: print mode, indexed by printMode.
std::span<const std::string_view> printModeTexts(BuildKind kind);
// Line 2 in text print: typeface, indexed by typeface.
std::span<const std::string_view> typefaceTexts(BuildKind kind);
// Line 3: colourPrint 0/1.  Line 4: background 0/1.
std::span<const std::string_view> colourTexts();
std::span<const std::string_view> backgroundTexts();

// Line 2 in graphic print: the size texts of a mode (empty for 8..0Ch
// and anything above 12h).
std::span<const std::string_view> sizeTexts(BuildKind kind, uint8_t mode);
// What a text screen offers as its only size.
inline constexpr std::string_view kNotPossible = "    NICHT M\x99GLICH    ";

// Frame rows: title (per build), the empty middle row, the footer.
std::string_view titleText(BuildKind kind);
inline constexpr std::string_view kMiddleText = "\xBA                     \xBA";
inline constexpr std::string_view kFooterText = "\xC8\xCD\xCD Enter\xFA" "ENTER\xFA" "Esc \xCD\xCD\xBC";

// Line markers: the left pair goes to box column 1, the right pair to box
// column 22, so the triangles cover the blanks around a value text.
inline constexpr std::string_view kHighlightLeft = "\xBA\x10";
inline constexpr std::string_view kHighlightRight = "\x11\xBA";
inline constexpr std::string_view kPlainLeft = "\xBA ";
inline constexpr std::string_view kPlainRight = " \xBA";

}  // namespace dumpo::menu_texts
