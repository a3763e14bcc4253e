#include "host/live/live_title.h"

#include <algorithm>

namespace host::live {

std::string adapterName(pc::AdapterKind kind) {
  switch (kind) {
    case pc::AdapterKind::Mda:
      return "MDA";
    case pc::AdapterKind::Hgc:
      return "Hercules";
    case pc::AdapterKind::HgcPlus:
      return "Hercules Plus";
    case pc::AdapterKind::Cga:
      return "CGA";
    case pc::AdapterKind::EgaMono:
    case pc::AdapterKind::EgaColour:
    case pc::AdapterKind::Ega64:
      return "EGA";
  }
  return "?";
}

std::optional<pc::AdapterKind> activeAdapter(const pc::VideoConfig& video, bool monochromeActive) {
  auto it = std::find_if(video.adapters.begin(), video.adapters.end(),
                         [monochromeActive](pc::AdapterKind k) { return pc::isMonochrome(k) == monochromeActive; });
  if (it == video.adapters.end()) return std::nullopt;
  return *it;
}

std::string liveTitle(const std::string& adapter, const std::string& mode, const std::vector<PrinterView>& printers) {
  std::string title = adapter + ", " + mode;
  for (const PrinterView& p : printers) {
    title += ", " + portName(p.port) + ": " + std::to_string(p.bytes) + (p.bytes == 1 ? " byte" : " bytes");
    if (p.busy) title += " (printing)";
  }
  return title;
}

std::string titleWithNotice(const std::string& title, const std::optional<std::string>& notice) {
  return notice ? title + " - " + *notice : title;
}

}  // namespace host::live
