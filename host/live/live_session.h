// A session at the keyboard: the script's commands run first as in a
// batch session, then COMMAND.COM runs AUTOEXEC.BAT and reads what is typed
// at its prompt until EXIT, paced to the wall clock. Independent of any
// window toolkit: a front end hands in key events and shows snapshots.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "host/live/key_translator.h"
#include "host/live/live_clock.h"
#include "host/live/live_notice.h"
#include "host/live/live_pacer.h"
#include "host/live/live_page.h"
#include "host/live/live_view.h"
#include "host/live/window_keys.h"
#include "host/script.h"
#include "host/session.h"

namespace host::live {

// Whether the front end keeps the window's own keys (Ctrl+Alt+V, S) for
// itself; a terminal, which draws no page, passes them on to the PC.
enum class WindowKeys { Kept, PassedOn };

class LiveSession {
 public:
  LiveSession(SessionOptions options, std::ostream& transcript, live::LiveClock& clock,
              WindowKeys windowKeys = WindowKeys::Kept);
  ~LiveSession();
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // The script's commands, as Session::run: 0, or 1 with the reason in
  // `errors`.
  int runScript(const std::vector<Command>& commands, std::ostream& errors);
  // From now on the PC follows the wall clock; the shell starts as soon as
  // no program of the script runs any more.
  void goLive();

  // Lets the PC run up to the wall clock (see LivePacer::pace).
  live::PaceReport pace();
  // Keys at the clock's present moment; the window's own keys
  // (live::windowKeys) are obeyed here and never reach the PC.
  void key(const live::KeyEvent& event);
  void repeatKeys();
  void releaseAllKeys();
  // How long until the held key repeats; nothing when none does.
  std::optional<uint64_t> msUntilRepeat();

  // The title carries the last notice (saved, a failure) for a while.
  live::LiveSnapshot snapshot();

  // The printer's page while Ctrl+Alt+V shows it (drawn again as bytes
  // arrive, at most a few times a second); nothing while it is hidden.
  const live::PagePicture* shownPage();
  bool pageShown() const { return pageShown_; }
  // A front end that always shows the page beside the screen (the
  // browser's) says so once instead of Ctrl+Alt+V.
  void showPage(bool shown) { pageShown_ = shown; }
  // Ctrl+Alt+S: the printer's paper as OUT/lpt1-printout-N.png, N the first
  // free number. The message, also shown in the title.
  std::string savePrintout();
  // A PNG dropped on the window, loaded into the graphics screen as
  // load-image loads one. The message, also shown in the title.
  std::string dropPicture(const std::filesystem::path& file);
  // The shell was left by EXIT.
  bool shellEnded() const { return shellEnded_; }
  // Every printer byte written to its file; the reason when one fails.
  std::optional<std::string> finish();

  pc::Pc& pc() { return *pc_; }

 private:
  void send(const std::vector<uint8_t>& codes);
  void startShellWhenIdle();
  void obey(live::WindowCommand command);
  // The printer the page shows and Ctrl+Alt+S saves: the first with bytes,
  // else the first attached; nothing without a printer.
  std::optional<pc::PortName> pagePrinter();
  std::vector<std::filesystem::path> keptFiles() const;

  live::LiveClock& clock_;
  std::unique_ptr<Session> session_;
  pc::Pc* pc_ = nullptr;
  std::unique_ptr<live::LivePacer> pacer_;
  std::unique_ptr<live::LiveView> view_;
  live::KeyTranslator keys_;
  std::filesystem::path outDir_;
  std::vector<std::filesystem::path> scriptAndTranscript_;  // no save may take their names
  live::PageView page_;
  bool pageShown_ = false;
  WindowKeys windowKeys_;
  live::TransientNotice notice_;
  bool shellStarted_ = false;
  std::atomic<bool> shellEnded_{false};
};

}  // namespace host::live
