// SHOW.EXE, the picture viewer: "SHOW DATEI.PNG [MODUS]" sets a graphics
// mode, shows the picture in the nearest colours of the mode, waits for
// Esc or Enter and sets the previous mode back. Errors: a German message
// on standard error and exit code 1, the screen as it was.
#pragma once

#include "platform/guest/program_info.h"
#include "platform/programs/picture_decoder.h"

namespace pc::programs {

// Largest picture file SHOW reads: what its buffer in one segment holds.
inline constexpr uint16_t kShowMaxFileBytes = 64000;

// The program, reading pictures with `decoder`.
ProgramInfo showProgram(PictureDecoder decoder);

}  // namespace pc::programs
