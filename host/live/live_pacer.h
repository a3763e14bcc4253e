// Pacing: the PC's virtual time follows the wall clock of a live front end.
//
// The PC runs on the PcRunner thread with its strict hand-off. The pacer
// installs two things on the machine:
//   - a watchdog that is a gate: once virtual time has passed the target
//     pace() set, the PC thread hands off (it waits inside the runner as in
//     a key wait) until the next pace() moves the target on. A program that
//     computes for a long time is thus cut into slices; one that loops with
//     interrupts off is stopped there too.
//   - host hooks for a key wait: while the wall clock is ahead by a timer
//     tick or more, the waiting program lets time pass tick by tick (the
//     clock and the timer hooks keep going); once caught up it hands off,
//     and costs nothing until a key or the next tick.
// An idle PC (no program running) lets time pass in a task of its own.
//
// pace() and everything that reads or changes the PC belong to one front
// end thread and run between hand-offs only. The session scripts do not use
// this: their PC never looks at a wall clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "host/live/live_clock.h"
#include "host/pc_runner.h"
#include "platform/bios/bios.h"
#include "platform/machine.h"

namespace host::live {

struct PaceLimits {
  // The most virtual time one pace() call lets pass, so the front end
  // gets back to its events and its picture.
  uint64_t maxStepMs = 50;
  // A PC further behind the wall clock than this (it was slower than real
  // time) drops the rest: it does not race to catch up afterwards.
  uint64_t maxLagMs = 500;
  // How soon a running program wants the next pace() once caught up.
  uint64_t runningSleepMs = 10;
};

enum class PcActivity {
  Idle,          // no program runs; time passes with the timer ticks
  Running,       // a program runs; it stopped at the pacing gate
  WaitingForKey  // a program waits for a key
};

struct PaceReport {
  PcActivity activity = PcActivity::Idle;
  // The front end may sleep this long before the next pace(); an input
  // event is reason to call it earlier. 0: call again at once.
  uint64_t sleepMs = 0;
  // Stopped at the step bound while the wall clock is further on.
  bool behind = false;
};

class LivePacer {
 public:
  // Installs the gate and the key-wait hooks on `machine`; the wall clock's
  // present moment is the machine's present virtual time.
  LivePacer(pc::Machine& machine, pc::Keyboard& keyboard, PcRunner& runner, LiveClock& clock, PaceLimits limits = {});
  LivePacer(const LivePacer&) = delete;
  LivePacer& operator=(const LivePacer&) = delete;

  // Runs the PC until its virtual time has caught up with the wall clock
  // (at most maxStepMs), delivering the scan codes queued since.
  PaceReport pace();

  // Host work on the PC thread (power-on, starting the shell): returns
  // when the PC is idle, waits for a key or stopped at the gate.
  void run(std::function<void()> work, std::string activity);

  PcActivity activity();
  // The virtual time pace() lets the PC run to.
  pc::VirtualTime target() const { return target_; }

 private:
  pc::VirtualTime reached() const;
  pc::VirtualTime wallNow();
  pc::VirtualTime wallTarget();
  pc::VirtualTime gate(pc::VirtualTime now);
  void passTimeWhileIdle();
  void deliverPendingKeys();
  PaceReport report(bool behind);
  uint64_t msUntilNextTick();

  pc::Machine& machine_;
  pc::Keyboard& keyboard_;
  PcRunner& runner_;
  LiveClock& clock_;
  PaceLimits limits_;
  uint64_t originMs_;
  pc::VirtualTime originUnits_;
  pc::VirtualTime slip_ = 0;  // wall time the PC was too slow for, dropped
  pc::VirtualTime target_;
  std::atomic<bool> atGate_{false};
};

}  // namespace host::live
