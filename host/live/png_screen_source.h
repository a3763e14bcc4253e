// A ScreenSource for a real PC until the video system hands out its
// picture directly: the picture save-screen writes, read back.
#pragma once

#include <filesystem>

#include "host/live/live_view.h"

namespace host::live {

// Each call writes the active display's picture to `scratchFile` (a file
// of the front end's own) and decodes it.
ScreenSource pngScreenSource(pc::VideoSystem& video, std::filesystem::path scratchFile);

}  // namespace host::live
