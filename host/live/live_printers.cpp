#include "host/live/live_printers.h"

namespace host::live {

std::string portName(pc::PortName port) {
  switch (port) {
    case pc::PortName::Lpt1:
      return "LPT1";
    case pc::PortName::Lpt2:
      return "LPT2";
    case pc::PortName::Lpt3:
      return "LPT3";
    case pc::PortName::Com1:
      return "COM1";
    case pc::PortName::Com2:
      return "COM2";
  }
  return "?";
}

PrinterActivity::PrinterActivity(std::vector<pc::PortName> ports, pc::VirtualTime busyTime) : busyTime_(busyTime) {
  for (pc::PortName p : ports) seen_.push_back(Seen{PrinterView{p, 0, false}});
}

std::vector<PrinterView> PrinterActivity::update(const std::function<uint64_t(pc::PortName)>& count,
                                                 pc::VirtualTime now) {
  std::vector<PrinterView> views;
  for (Seen& s : seen_) {
    uint64_t bytes = count(s.view.port);
    if (bytes != s.view.bytes) {
      s.view.bytes = bytes;
      s.changedAt = now;
      s.everChanged = true;
    }
    s.view.busy = s.everChanged && now - s.changedAt < busyTime_;
    views.push_back(s.view);
  }
  return views;
}

}  // namespace host::live
