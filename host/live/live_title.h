// The title a live window shows: "CGA, mode 3, LPT1: 1234 bytes".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/live/live_printers.h"
#include "platform/video/video_system.h"

namespace host::live {

// "MDA", "Hercules", "Hercules Plus", "CGA", "EGA".
std::string adapterName(pc::AdapterKind kind);
// The adapter of the active display: the first of its kind in the set-up.
std::optional<pc::AdapterKind> activeAdapter(const pc::VideoConfig& video, bool monochromeActive);

// ADAPTER, MODE[, PORT: N bytes[ (printing)]]...; MODE as the video system
// names it ("mode 3", "Hercules graphics").
std::string liveTitle(const std::string& adapter, const std::string& mode, const std::vector<PrinterView>& printers);

// The title with a passing message after it: "TITLE - saved OUT/lpt1-printout-1.png".
std::string titleWithNotice(const std::string& title, const std::optional<std::string>& notice);

}  // namespace host::live
