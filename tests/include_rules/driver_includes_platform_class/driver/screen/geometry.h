// Wrong on purpose: the driver using a class of the simulated PC.
#pragma once

#include "platform/machine.h"
#include "platform/video/video_system.h"
