/*
 * Opens ncurses on stdin and stdout, sets up raw input, settles the colour depth and then hands
 * input on byte by byte until the destructor ends the screen. The locale is set before newterm,
 * since ncurses takes its character encoding from it. The size is read from ncurses's globals,
 * which follow a resize once readByte's getch has met it.
 */
#include "host/terminal/curses_terminal.h"

#include <ncurses.h>

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <stdexcept>
#include <string_view>

namespace host::terminal {

namespace {

// The direct-colour twin of a terminal description: xterm-256color ->
// xterm-direct, tmux-256color -> tmux-direct.
std::string directTwin(std::string_view term) { return std::string(term.substr(0, term.find('-'))) + "-direct"; }

// The characters go out as UTF-8 whatever the locale names.
void useUtf8() {
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::optional<std::string_view> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

CursesTerminal::CursesTerminal() {
  useUtf8();
  std::string term = std::string(environment("TERM").value_or("xterm"));
  bool wantsDirect = colourDepthOf(environment("COLORTERM"), 256) == ColourDepth::Direct;
  if (wantsDirect) screen_ = newterm(directTwin(term).c_str(), stdout, stdin);
  // Reached with a null screen_ too when the direct twin is unknown: xterm-256color tries
  // xterm-direct, then itself.
  if (!screen_) screen_ = newterm(term.c_str(), stdout, stdin);
  if (!screen_) throw std::runtime_error("the terminal " + term + " has no description ncurses knows");
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the escape sequences are read here, not by ncurses
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    // Direct only if 16777216 colours are really there; a direct wish that fell back to a
    // 256-colour description becomes Indexed.
    depth_ = COLORS >= 0x1000000 ? ColourDepth::Direct : colourDepthOf(std::nullopt, COLORS);
  }
  erase();
  refresh();
}

CursesTerminal::~CursesTerminal() {
  curs_set(1);
  endwin();
  delscreen(screen_);
}

int CursesTerminal::columns() const { return COLS; }
int CursesTerminal::rows() const { return LINES; }

int CursesTerminal::readByte(int waitMs, bool& resized) {
  timeout(waitMs);
  int c = getch();
  if (c == KEY_RESIZE) {
    resized = true;
    return -1;
  }
  // A timeout (ERR) and ncurses key codes above 0xFF both count as no byte.
  return c == ERR || c < 0 || c > 0xFF ? -1 : c;
}

}  // namespace host::terminal
