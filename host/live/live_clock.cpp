#include "host/live/live_clock.h"

#include <chrono>

namespace host::live {

uint64_t SteadyLiveClock::nowMs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace host::live
