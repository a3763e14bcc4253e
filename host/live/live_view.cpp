#include "host/live/live_view.h"

#include <fstream>
#include <iterator>

#include "host/live/live_text_cells.h"
#include "host/live/live_title.h"
#include "platform/guest/bios_data.h"

namespace host::live {

namespace {

std::vector<pc::PortName> portsOf(const std::vector<pc::PrinterAttachment>& printers) {
  std::vector<pc::PortName> ports;
  for (const auto& p : printers) ports.push_back(p.port);
  return ports;
}

}  // namespace

LiveView::LiveView(pc::Pc& pc, const pc::PcConfig& config, ScreenSource screen)
    : pc_(pc),
      video_(config.video),
      printers_(config.printers),
      screen_(std::move(screen)),
      activity_(portsOf(config.printers)) {}

std::string LiveView::modeText() {
  if (auto format = pc_.video().imageFormat()) return format->modeName;
  return "mode " + std::to_string(pc::bda::biosData(pc_.machine()).get(pc::bda::kVideoMode));
}

ScreenSource screenOf(pc::VideoSystem& video) {
  return [&video](pc::DisplayPhase phase) { return video.displayImage(phase); };
}

LiveSnapshot LiveView::snapshot() {
  LiveSnapshot s;
  pc::Machine& m = pc_.machine();
  s.at = m.now();
  bool mono = monochromeDisplayActive(m);
  s.blink = blinkPhase(s.at, mono);
  s.picture = screen_(s.blink);
  bool text = !pc_.video().imageFormat().has_value();
  s.cursor = cursorOf(m, s.picture.width, s.picture.height, text);
  s.printers = activity_.update([this](pc::PortName p) { return pc_.printers().bytesAccepted(p); }, s.at);
  auto adapter = activeAdapter(video_, mono);
  s.title = liveTitle(adapter ? adapterName(*adapter) : "no display", modeText(), s.printers);
  return s;
}

std::string LiveView::printerBytes(pc::PortName port) {
  pc_.printers().flush();
  for (const auto& p : printers_) {
    if (p.port != port) continue;
    std::ifstream in(p.file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return {};
}

}  // namespace host::live
