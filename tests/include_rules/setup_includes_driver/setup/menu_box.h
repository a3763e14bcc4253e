// Wrong on purpose: INSTALL using a header of the driver.
#pragma once

#include "driver/menu/menu.h"
#include "platform/guest/dos_client.h"
