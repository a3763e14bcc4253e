#include "host/live/live_pacer.h"

#include <algorithm>

namespace host::live {

LivePacer::LivePacer(pc::Machine& machine, pc::Keyboard& keyboard, PcRunner& runner, LiveClock& clock,
                     PaceLimits limits)
    : machine_(machine),
      keyboard_(keyboard),
      runner_(runner),
      clock_(clock),
      limits_(limits),
      originMs_(clock.nowMs()),
      originUnits_(machine.now()),
      target_(machine.now()) {
  pc::HostHooks hooks;
  hooks.waitForInput = [this] { runner_.waitForInput(); };
  // A key wait lets time pass up to the target, a tick at a time.
  hooks.timedEventPending = [this] { return machine_.nextTimerTick() <= target_; };
  machine_.setHostHooks(hooks);
  machine_.setWatchdog([this](pc::VirtualTime now) { return gate(now); }, target_ + 1);
}

// On the PC thread: past the target, the PC hands off until pace() has
// moved the target on. The next checkpoint is just past the target.
pc::VirtualTime LivePacer::gate(pc::VirtualTime now) {
  while (now > target_) {
    atGate_ = true;
    runner_.waitForInput();
    atGate_ = false;
  }
  return target_ + 1;
}

pc::VirtualTime LivePacer::wallNow() { return originUnits_ + unitsOfMs(clock_.nowMs() - originMs_) - slip_; }

pc::VirtualTime LivePacer::reached() const { return std::max(machine_.now(), target_); }

// The wall clock as virtual time; a lag beyond maxLagMs is dropped.
pc::VirtualTime LivePacer::wallTarget() {
  pc::VirtualTime wall = wallNow();
  pc::VirtualTime lagLimit = reached() + unitsOfMs(limits_.maxLagMs);
  if (wall <= lagLimit) return wall;
  slip_ += wall - lagLimit;
  return lagLimit;
}

PaceReport LivePacer::pace() {
  pc::VirtualTime now = machine_.now();
  pc::VirtualTime wall = wallTarget();
  // From where the last call let the PC go: a key wait stays behind its
  // target until the next tick falls due.
  pc::VirtualTime bound = reached() + unitsOfMs(limits_.maxStepMs);
  bool behind = wall > bound;
  target_ = std::max(target_, std::min(wall, bound));
  switch (runner_.state()) {
    case PcRunner::State::Idle:
      runner_.run([this] { passTimeWhileIdle(); }, "time passes");
      break;
    case PcRunner::State::Waiting: {
      bool gateOpens = atGate_ && target_ > now;
      bool keyWaitGoesOn = !atGate_ && (keyboard_.hasPending() || machine_.nextTimerTick() <= target_);
      if (gateOpens || keyWaitGoesOn) runner_.resume();
      break;
    }
    case PcRunner::State::Busy:  // not between hand-offs
      break;
  }
  return report(behind);
}

void LivePacer::run(std::function<void()> work, std::string activity) {
  runner_.run(
      [this, work = std::move(work)] {
        pc::Machine::RunningAs host(machine_);
        work();
      },
      std::move(activity));
}

// On the PC thread, no program running: the keys go in through the
// keyboard interrupt, then time passes up to the target.
void LivePacer::passTimeWhileIdle() {
  pc::Machine::RunningAs host(machine_);
  deliverPendingKeys();
  machine_.sti();
  if (machine_.now() < target_) machine_.burn(target_ - machine_.now());
}

void LivePacer::deliverPendingKeys() {
  for (int guard = 0; guard < 100000 && keyboard_.hasPending(); ++guard) {
    machine_.sti();
    machine_.wakeIrqSources();
    machine_.interruptWindow();
    if (!machine_.letPendingInputArrive()) break;
  }
}

PcActivity LivePacer::activity() {
  switch (runner_.state()) {
    case PcRunner::State::Idle:
      return PcActivity::Idle;
    case PcRunner::State::Waiting:
      return atGate_ ? PcActivity::Running : PcActivity::WaitingForKey;
    case PcRunner::State::Busy:
      break;
  }
  return PcActivity::Running;
}

PaceReport LivePacer::report(bool behind) {
  PaceReport r;
  r.activity = activity();
  r.behind = behind;
  if (behind) {
    r.sleepMs = 0;
  } else if (r.activity == PcActivity::Running) {
    r.sleepMs = limits_.runningSleepMs;
  } else {
    r.sleepMs = msUntilNextTick();
  }
  return r;
}

// Wall-clock milliseconds until the next timer tick falls due.
uint64_t LivePacer::msUntilNextTick() {
  pc::VirtualTime wall = wallNow();
  pc::VirtualTime tick = machine_.nextTimerTick();
  return tick > wall ? msCovering(tick - wall) : 0;
}

}  // namespace host::live
