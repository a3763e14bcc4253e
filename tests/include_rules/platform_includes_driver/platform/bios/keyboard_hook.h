// Wrong on purpose: the simulated BIOS reaching into the driver.
#pragma once

#include "driver/core/context.h"
