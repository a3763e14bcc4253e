#include "host/live/live_print_status.h"

#include "platform/guest/bios_data.h"

namespace host::live {

namespace {
constexpr uint8_t kRunning = 0x01;
constexpr uint8_t kFailed = 0xFF;
}  // namespace

std::string PrintStatusWatch::update(uint8_t statusByte) {
  if (statusByte != 0) seen_ = true;
  if (statusByte == kRunning) return "running";
  if (statusByte == kFailed) return "failed or cancelled";
  if (statusByte == 0) return seen_ ? "done" : "none yet";
  return "status " + std::to_string(statusByte);
}

std::string PrintStatusWatch::update(pc::Machine& machine) {
  return update(pc::bda::biosData(machine).get(pc::bda::kPrintScreenStatus));
}

}  // namespace host::live
