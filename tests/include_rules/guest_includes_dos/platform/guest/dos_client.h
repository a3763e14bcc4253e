// Wrong on purpose: the program side of the PC using DOS itself.
#pragma once

#include "platform/dos/dos.h"
#include "platform/machine.h"
