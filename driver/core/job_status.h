// How far a print job got: the job status byte of the variable block.
// Every part of a job that can stop it stores one of these; the job ends
// early at the first one that is not Running.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

enum class JobStatus : uint8_t {
  Running = 0,
  CancelledWhilePrinting = 1,  // Esc between two lines or bands
  CancelledInMenu = 2,         // Esc in the pop-up menu
  NotPossible = 3,             // no text printer or graphic routine for the mode and size
  PrinterTimedOut = 4,
  ModeUnprintable = 5,         // a mode the job cannot read
  Failed = 0xFF,               // any of the above, as the job reports it
};

// Statuses from here on are errors that sound the error tone; the two
// cancellations are the user's choice.
inline constexpr JobStatus kFirstErrorStatus = JobStatus::NotPossible;

inline JobStatus jobStatus(const DriverContext& ctx) { return JobStatus(ctx.get(dv::jobStatus)); }
inline void setJobStatus(const DriverContext& ctx, JobStatus status) { ctx.set(dv::jobStatus, uint8_t(status)); }
inline bool jobRunning(const DriverContext& ctx) { return jobStatus(ctx) == JobStatus::Running; }

}  // namespace dumpo
