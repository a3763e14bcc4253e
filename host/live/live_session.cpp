#include "host/live/live_session.h"

#include "host/live/live_drop.h"
#include "host/live/live_keyboard.h"
#include "host/live/live_save.h"
#include "host/live/live_title.h"
#include "host/pc_runner.h"

namespace host::live {

LiveSession::LiveSession(SessionOptions options, std::ostream& transcript, live::LiveClock& clock,
                         WindowKeys windowKeys)
    : clock_(clock), outDir_(options.outDir), page_(clock), windowKeys_(windowKeys) {
  for (const auto& file : {options.scriptFile, options.transcriptFile}) {
    if (file) scriptAndTranscript_.push_back(*file);
  }
  session_ = std::make_unique<Session>(std::move(options), transcript);
}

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

// A window key's press is the window's; its release goes on to the
// translator, which lets go only of keys the PC saw pressed.
void LiveSession::key(const live::KeyEvent& event) {
  if (event.pressed && windowKeys_ == WindowKeys::Kept) {
    if (auto command = live::windowCommandOf(event.key, keys_.ctrlAndAltDown())) {
      if (!event.repeat) obey(*command);
      return;
    }
  }
  send(keys_.translate(event, clock_.nowMs()));
}

void LiveSession::obey(live::WindowCommand command) {
  switch (command) {
    case live::WindowCommand::TogglePage:
      if (pagePrinter()) {
        pageShown_ = !pageShown_;
      } else {
        notice_.show("no printer is attached", clock_.nowMs());
      }
      break;
    case live::WindowCommand::SavePrintout:
      savePrintout();
      break;
  }
}

void LiveSession::repeatKeys() { send(keys_.repeatDue(clock_.nowMs(), !pc_->keyboard().hasPending())); }

void LiveSession::releaseAllKeys() { send(keys_.releaseAll()); }

std::optional<uint64_t> LiveSession::msUntilRepeat() {
  std::optional<uint64_t> next = keys_.nextRepeatMs();
  if (!next) return std::nullopt;
  uint64_t now = clock_.nowMs();
  return *next > now ? *next - now : 0;
}

live::LiveSnapshot LiveSession::snapshot() {
  live::LiveSnapshot s = view_->snapshot();
  s.title = live::titleWithNotice(s.title, notice_.current(clock_.nowMs()));
  return s;
}

std::optional<pc::PortName> LiveSession::pagePrinter() {
  const auto& printers = session_->liveConfig().printers;
  for (const auto& p : printers) {
    if (pc_->printers().bytesAccepted(p.port) > 0) return p.port;
  }
  if (printers.empty()) return std::nullopt;
  return printers.front().port;
}

const live::PagePicture* LiveSession::shownPage() {
  if (!pageShown_) return nullptr;
  std::optional<pc::PortName> port = pagePrinter();
  if (!port) return nullptr;
  live::PrinterPaper paper{*port, pc_->printers().bytesAccepted(*port), session_->livePrinterPins(*port),
                           [this, p = *port] { return view_->printerBytes(p); }};
  if (auto failure = page_.update(paper)) notice_.show(*failure, clock_.nowMs());
  return &page_.page();
}

std::vector<std::filesystem::path> LiveSession::keptFiles() const {
  std::vector<std::filesystem::path> kept = scriptAndTranscript_;
  for (const auto& p : session_->liveConfig().printers) kept.push_back(p.file);
  return kept;
}

std::string LiveSession::savePrintout() {
  std::string message;
  if (std::optional<pc::PortName> port = pagePrinter()) {
    try {
      message = live::savePrintoutIn(outDir_, *port, view_->printerBytes(*port), session_->livePrinterPins(*port),
                                     keptFiles());
    } catch (const std::exception& e) {
      message = "cannot save the printout: " + std::string(e.what());
    }
  } else {
    message = "no printer is attached";
  }
  notice_.show(message, clock_.nowMs());
  return message;
}

std::string LiveSession::dropPicture(const std::filesystem::path& file) {
  std::string message = live::loadDroppedPicture(pc_->video(), file);
  notice_.show(message, clock_.nowMs());
  return message;
}

std::optional<std::string> LiveSession::finish() {
  try {
    pc_->printers().flush();
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace host::live
