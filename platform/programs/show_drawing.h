// Puts a picture's colour numbers into video memory as a graphics program
// does: CGA bytes at B800h, EGA planes one after the other through the
// sequencer's map mask.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/programs/show_modes.h"

namespace pc::programs {

// `numbers` holds mode.width x mode.height colour numbers, row after row;
// page 0 of the mode, as the BIOS has just set it, receives them.
void drawPicture(Machine& m, const PictureMode& mode, const std::vector<uint8_t>& numbers);

}  // namespace pc::programs
