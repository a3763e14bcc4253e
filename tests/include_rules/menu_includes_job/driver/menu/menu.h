// Wrong on purpose: the menu reaching up to the job that runs it.
#pragma once

#include "driver/job/print_job.h"
#include "driver/screen/geometry.h"
