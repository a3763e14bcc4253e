// Video modes, adapters and the per-mode set-up of a job.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "driver/core/context.h"

namespace dumpo {

void deriveGeometry(const DriverContext& ctx);

bool calibrateHercules(const DriverContext& ctx);
bool herculesGraphicsShown(const DriverContext& ctx);
uint16_t measureStatusPhase(const DriverContext& ctx, uint16_t periods, bool bitSet);
bool retraceToggles(const DriverContext& ctx);
bool separateUpperVideoMemory(const DriverContext& ctx);

std::optional<std::array<uint8_t, 16>> readEgaPalette(const DriverContext& ctx);
// The three forms of the colour number of an EGA palette value.
enum class ColourForm { Sixteen, Graphic64 };
uint8_t egaColourNumber(uint8_t value, bool sixtyFour, ColourForm form);
// True when the palette registers hold 6-bit colours: a 64-colour
// display and mode 0..3 or 10h.
bool sixtyFourColourMode(const DriverContext& ctx);

// Load-time data of the screen subsystem: character sets, CGA palette table.
void loadImageScreen(const DriverContext& ctx);

}  // namespace dumpo
