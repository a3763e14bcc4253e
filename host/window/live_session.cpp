#include "host/window/live_session.h"

#include "host/live/live_keyboard.h"
#include "host/pc_runner.h"

namespace host::window {

LiveSession::LiveSession(SessionOptions options, std::ostream& transcript, live::LiveClock& clock)
    : clock_(clock), session_(std::make_unique<Session>(std::move(options), transcript)) {}

// The runner goes first: a program still waiting is unwound through the
// pacer's hooks, which must still be there.
LiveSession::~LiveSession() {
  session_.reset();
  view_.reset();
  pacer_.reset();
}

int LiveSession::runScript(const std::vector<Command>& commands, std::ostream& errors) {
  return session_->run(commands, errors);
}

void LiveSession::goLive() {
  pc_ = &session_->livePc();
  pacer_ = std::make_unique<live::LivePacer>(pc_->machine(), pc_->keyboard(), session_->liveRunner(), clock_);
  view_ = std::make_unique<live::LiveView>(*pc_, session_->liveConfig(), live::screenOf(pc_->video()));
  startShellWhenIdle();
}

// COMMAND.COM /P under the root's COMMAND /C: AUTOEXEC.BAT, then the
// prompt until EXIT, after which the PC is idle again.
void LiveSession::startShellWhenIdle() {
  if (shellStarted_ || session_->liveRunner().state() != PcRunner::State::Idle) return;
  shellStarted_ = true;
  pacer_->run(
      [this] {
        pc_->dos().runCommandLine("COMMAND /P");
        shellEnded_ = true;
      },
      "COMMAND.COM at the keyboard");
}

live::PaceReport LiveSession::pace() {
  live::PaceReport report = pacer_->pace();
  // What programs write is on the screen: the log is not kept.
  if (report.activity != live::PcActivity::Idle || shellEnded_) pc_->dos().takeOutput();
  startShellWhenIdle();
  return report;
}

void LiveSession::send(const std::vector<uint8_t>& codes) { live::queueScanCodes(pc_->keyboard(), codes); }

void LiveSession::key(const live::KeyEvent& event) { send(keys_.translate(event, clock_.nowMs())); }

void LiveSession::repeatKeys() { send(keys_.repeatDue(clock_.nowMs(), !pc_->keyboard().hasPending())); }

void LiveSession::releaseAllKeys() { send(keys_.releaseAll()); }

std::optional<uint64_t> LiveSession::msUntilRepeat() {
  std::optional<uint64_t> next = keys_.nextRepeatMs();
  if (!next) return std::nullopt;
  uint64_t now = clock_.nowMs();
  return *next > now ? *next - now : 0;
}

live::LiveSnapshot LiveSession::snapshot() { return view_->snapshot(); }

std::optional<std::string> LiveSession::finish() {
  try {
    pc_->printers().flush();
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace host::window
