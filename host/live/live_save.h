// Ctrl+Alt+S: a printer's paper as a PNG in the session's output folder,
// under a name of its own so that no save replaces an earlier one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios/bios.h"

namespace host::live {

// The numbers of the saved files: lpt1-printout-1.png up to this.
inline constexpr int kMostSavedPrintouts = 999;

// `outDir`/PORT-printout-N.png for the first N whose file is not there and
// is none of `kept` (the printers' files, the script, the transcript).
// Nothing when every number is taken.
std::optional<std::filesystem::path> freePrintoutName(const std::filesystem::path& outDir, pc::PortName port,
                                                      const std::vector<std::filesystem::path>& kept);

// Draws `bytes` for a head of `pins`, all pages one below the other, as a
// PNG under the first free name. The message for the window: "saved FILE",
// or why nothing was saved.
std::string savePrintoutIn(const std::filesystem::path& outDir, pc::PortName port, std::string_view bytes, int pins,
                           const std::vector<std::filesystem::path>& kept);

}  // namespace host::live
