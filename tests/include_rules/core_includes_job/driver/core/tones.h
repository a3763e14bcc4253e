// Wrong on purpose: the bottom of the driver reaching up to the job.
#pragma once

#include "driver/core/context.h"
#include "driver/job/print_job.h"
