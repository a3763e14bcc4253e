// The driver's command line: upper-casing, splitting, the keyword table
// and the actions, and the adapter tests the actions make.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/install/install_context.h"

namespace dumpo {

// Reads the whole command line of the prefix; returns when every option
// was accepted, else ends the program with its message.
void parseCommandLine(InstallContext& ic);

// A CRT controller answers at this index port (3B4h or 3D4h).
bool crtcPresent(pc::Machine& m, uint16_t indexPort);

// The keywords in the order they are tried.
inline constexpr std::string_view kKeywords[30] = {
    "MDA",  "HGC",     "HGC+",   "CGA",    "EGA",       "LPT1", "LPT2",   "LPT3",     "COM1",  "COM2",
    "TEXT", "DRAFT",   "LQ",     "GRAPHIC", "BW",       "COLOR", "BG",    "NOFF",     "TEXTFF", "GRAPHICFF",
    "FF",   "BIOS",    "SCREEN", "KEYBOARD", "TIMER",   "GRAFTABL", "REMOVE", "OVERLAY", "ASK", "(P)",
};

}  // namespace dumpo
