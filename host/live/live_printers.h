// What the printers have taken so far, and whether one is printing now.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/machine.h"

namespace host::live {

struct PrinterView {
  pc::PortName port;
  uint64_t bytes = 0;
  bool busy = false;  // bytes arrived within the busy time
};

// "LPT1" .. "LPT3", "COM1", "COM2".
std::string portName(pc::PortName port);

class PrinterActivity {
 public:
  static constexpr pc::VirtualTime kBusyTime = 2 * pc::kUnitsPerSecond;

  explicit PrinterActivity(std::vector<pc::PortName> ports, pc::VirtualTime busyTime = kBusyTime);
  // The counts `count` gives at virtual time `now`; a port is busy from a
  // change of its count until busyTime has passed without one.
  std::vector<PrinterView> update(const std::function<uint64_t(pc::PortName)>& count, pc::VirtualTime now);

 private:
  struct Seen {
    PrinterView view;
    pc::VirtualTime changedAt = 0;
    bool everChanged = false;
  };
  std::vector<Seen> seen_;
  pc::VirtualTime busyTime_;
};

}  // namespace host::live
