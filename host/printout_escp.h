// The ESC/P command language of dot-matrix printers, read byte by byte and
// carried out on a print head.
#pragma once

#include <string_view>

#include "host/printout_head.h"

namespace host {

// Carries out the stream: text, control codes, escape sequences and bit
// images. Unknown escape sequences are skipped (escape and one byte); a
// command cut off by the end of the stream does as much as it received.
void interpretEscP(std::string_view bytes, PrintHead& head);

}  // namespace host
