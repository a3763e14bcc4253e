// Scan codes from the front end into the PC's keyboard controller.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bios/bios.h"

namespace host::live {

// Queues `codes` in order, none held back; the next LivePacer::pace()
// lets them in through the keyboard interrupt. Between hand-offs only.
void queueScanCodes(pc::Keyboard& keyboard, const std::vector<uint8_t>& codes);

}  // namespace host::live
