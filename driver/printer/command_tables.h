// The printer command strings of each build, in the form sendString
// takes: zero-terminated, argument bytes 0..9 written as "\0".."\9".
// (Adjacent literals keep a letter from joining the \x1B escape.)
#pragma once

#include <cstdint>

#include "driver/core/profile.h"

namespace dumpo::commands {

#define DUMPO_ESC "\x1B"

inline constexpr const char* kPrinterReset = DUMPO_ESC "@" "\x12" DUMPO_ESC "J" "\x18" "\r";
inline constexpr const char* kTextReset = DUMPO_ESC "@" "\r";
inline constexpr const char* kCharacterSet = DUMPO_ESC "R\\0" DUMPO_ESC "t\\1" DUMPO_ESC "6";
inline constexpr const char* kBoldOn = DUMPO_ESC "E";
inline constexpr const char* kBoldOff = DUMPO_ESC "F";
inline constexpr const char* kUnderlineOn = DUMPO_ESC "-\\1";
inline constexpr const char* kUnderlineOff = DUMPO_ESC "-\\0";
inline constexpr const char* kDoubleWidthOn = DUMPO_ESC "W\\1";
inline constexpr const char* kDoubleWidthOff = DUMPO_ESC "W\\0";
inline constexpr const char* kColourPrefix = DUMPO_ESC "r";   // + colour byte
inline constexpr const char* kFeedPrefix = DUMPO_ESC "J";     // + units
inline constexpr const char* kBitImagePrefix = DUMPO_ESC "*"; // + mode, count

inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kLineFeed = 0x0A;
inline constexpr uint8_t kFormFeed = 0x0C;

// Pitch of each printMode (index 0, graphic print, has none).
inline constexpr const char* kPitch24[] = {
    "", DUMPO_ESC "P", DUMPO_ESC "M", DUMPO_ESC "g", DUMPO_ESC "P" "\x0F", DUMPO_ESC "M" "\x0F"};
inline constexpr const char* kPitch9[] = {"", DUMPO_ESC "P", DUMPO_ESC "M", DUMPO_ESC "P" "\x0F",
                                          DUMPO_ESC "M" "\x0F"};

// Typefaces 0..11; the 9-pin build offers the first six.
inline constexpr const char* kTypeface[] = {
    DUMPO_ESC "x\\0" DUMPO_ESC "5",                     // Draft
    DUMPO_ESC "x\\0" DUMPO_ESC "4",                     // Draft kursiv
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\0" DUMPO_ESC "5",    // Roman
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\0" DUMPO_ESC "4",    // Roman kursiv
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\1" DUMPO_ESC "5",    // Sans Serif
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\1" DUMPO_ESC "4",    // Sans Serif kursiv
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\2" DUMPO_ESC "5",    // Courier
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\2" DUMPO_ESC "4",    // Courier kursiv
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\3" DUMPO_ESC "5",    // Prestige
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\3" DUMPO_ESC "4",    // Prestige kursiv
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\4" DUMPO_ESC "5",    // Script
    DUMPO_ESC "x\\1" DUMPO_ESC "k\\4" DUMPO_ESC "4",    // Script kursiv
};

#undef DUMPO_ESC

// Printer colour of each colour pass: yellow, magenta, cyan, black.
inline constexpr uint8_t kPassColour[4] = {4, 1, 2, 0};

}  // namespace dumpo::commands
