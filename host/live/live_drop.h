// A picture file dropped on the window, loaded into the screen as the
// load-image command loads one. The file is the user's own choice, from any
// folder; it is only read, at most a picture file's size, and never waited
// on (a FIFO, a device).
#pragma once

#include <filesystem>
#include <string>

#include "platform/video/video_system.h"

namespace host::live {

// Between hand-offs only. The message for the window: "loaded NAME", or
// why the screen stays as it was.
std::string loadDroppedPicture(pc::VideoSystem& video, const std::filesystem::path& file);

}  // namespace host::live
