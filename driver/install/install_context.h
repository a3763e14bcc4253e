// What the installation part works with while it runs: the new copy's
// driver context, its DOS calls, the program segment prefix and the
// installation flags.
#pragma once

#include <cstdint>

#include "driver/core/context.h"
#include "platform/guest/dos_client.h"

namespace dumpo {

// Flags that steer the start-up; they live only while it runs.
struct InstallFlags {
  bool graftabl = false;
  bool remove = false;
  bool overlay = false;
  bool ask = false;
};

struct InstallContext {
  const DriverContext& ctx;
  const pc::guest::DosClient& dos;
  uint16_t psp;
  InstallFlags flags;
};

}  // namespace dumpo
