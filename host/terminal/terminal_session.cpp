// The loop of --terminal: the PC paced to the wall clock, its screen drawn
// as a frame of terminal cells after every step, the terminal's bytes
// decoded into keys for the PC.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/live/live_plan.h"
#include "host/live/live_print_status.h"
#include "host/live/live_session.h"
#include "host/live/live_text_cells.h"
#include "host/session_limits.h"
#include "host/terminal/curses_painter.h"
#include "host/terminal/curses_terminal.h"
#include "host/terminal/frame_layout.h"
#include "host/terminal/status_line.h"
#include "host/terminal/terminal_keys.h"
#include "host/terminal/terminal_run.h"

namespace host::terminal {

namespace {

// The longest wait for a byte: the blink and the status line stay current.
constexpr uint64_t kMaxWaitMs = 50;
// An Esc with nothing after it for this long is the Esc key, not the
// start of a sequence (terminals send a sequence's bytes together).
constexpr uint64_t kEscapeWaitMs = 40;
// Bytes taken from the terminal before the PC runs again.
constexpr int kMostBytesAtOnce = 256;

enum class Ending { Exit, Left, Stopped };

PcScreen screenOf(live::LiveSession& live, const live::LiveSnapshot& s) {
  PcScreen screen;
  screen.text = live::readTextScreen(live.pc());
  screen.cursor = s.cursor;
  if (!screen.text) {
    screen.picture = s.picture;
    screen.grid = live::graphicsCellGrid(live.pc(), s.picture.width);
  }
  return screen;
}

struct Input {
  TerminalKeys keys;
  uint64_t lastByteMs = 0;
};

// Takes what the terminal has sent; false when the leave key came.
bool takeInput(CursesTerminal& term, CursesPainter& painter, Input& in, live::LiveSession& live,
               live::LiveClock& clock, uint64_t waitMs) {
  TerminalKeys& keys = in.keys;
  bool resized = false;
  std::string bytes;
  int c = term.readByte(int(waitMs), resized);
  while (c >= 0) {
    bytes += char(c);
    if (int(bytes.size()) >= kMostBytesAtOnce) break;
    c = term.readByte(0, resized);
  }
  if (resized) painter.forget();
  uint64_t now = clock.nowMs();
  TerminalInput input;
  if (!bytes.empty()) {
    input = keys.feed(bytes);
    in.lastByteMs = now;
  } else if (keys.waiting() && now - in.lastByteMs >= kEscapeWaitMs) {
    input = keys.flush();  // nothing more came after an Esc
  }
  for (const live::KeyEvent& e : input.events) live.key(e);
  return !input.leave;
}

Ending runLive(CursesTerminal& term, live::LiveSession& live, live::LiveClock& clock) {
  CursesPainter painter(term.depth());
  Input in;
  live::PrintStatusWatch printStatus;
  for (;;) {
    live::PaceReport report = live.pace();
    if (live.shellEnded()) return Ending::Exit;
    if (stopSignalSeen()) return Ending::Stopped;
    live::LiveSnapshot s = live.snapshot();
    std::string status = statusLine(s.title, printStatus.update(live.pc().machine()), in.keys);
    painter.paint(layoutFrame(screenOf(live, s), status, term.columns(), term.rows()));
    uint64_t wait = std::min(report.sleepMs, kMaxWaitMs);
    if (in.keys.waiting()) wait = std::min(wait, kEscapeWaitMs);
    if (!takeInput(term, painter, in, live, clock, wait)) return Ending::Left;
  }
}

}  // namespace

int runTerminal(const Invocation& inv) {
  live::LivePlan plan = live::planLive(inv, "--terminal");
  auto commands = live::liveCommands(plan, std::cerr);
  if (!commands) return 1;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::cerr << "dumpo-pc: --terminal needs a terminal on standard input and output; without one, run the "
                 "session from a script: dumpo-pc --script FILE\n";
    return 2;
  }

  // The terminal is the PC's screen: a transcript for standard output
  // waits until the terminal is given back.
  std::ofstream transcriptFile;
  std::ostringstream transcriptLater;
  std::ostream& transcript = live::openTranscript(plan, transcriptFile, transcriptLater);

  // Before ncurses starts: it then leaves SIGINT and SIGTERM to us.
  catchStopSignals();
  live::SteadyLiveClock clock;
  live::LiveSession live(plan.options, transcript, clock, live::WindowKeys::PassedOn);
  if (int rc = live.runScript(*commands, std::cerr)) {
    std::cout << transcriptLater.str();
    return rc;
  }
  live.goLive();
  Ending ending;
  {
    CursesTerminal term;
    ending = runLive(term, live, clock);
  }
  std::cout << transcriptLater.str();
  int rc = 0;
  if (ending == Ending::Stopped) {
    std::cerr << "dumpo-pc: the terminal session was stopped by a signal\n";
    rc = 1;
  }
  if (auto failure = live.finish()) {
    std::cerr << "dumpo-pc: " << *failure << "\n";
    return 1;
  }
  return rc;
}

}  // namespace host::terminal
