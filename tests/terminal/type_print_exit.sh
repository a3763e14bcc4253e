#!/usr/bin/env bash
# dumpo-pc --terminal inside a tmux of its own (tmux -L, never the user's):
# keys sent with send-keys load the driver at the DOS prompt and TYPE the
# sample invoice, the host keys F12 P (PrtSc) open the driver's menu,
# Enter prints the screen as text, EXIT ends the session. capture-pane
# must show the menu, then the screen; the printer file must equal what
# the same keys give as a session script (type_print_exit.script).
# Usage: type_print_exit.sh DUMPO-PC WORK-DIR; exit 77: no tmux.
set -uo pipefail
dumpo_pc=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v tmux >/dev/null || { echo "skipped: needs tmux"; exit 77; }
rm -rf "$work" && mkdir -p "$work/twin"
(cd "$here" && "$dumpo_pc" --script type_print_exit.script --out "$work/twin" >"$work/twin/transcript.txt") ||
  { echo "FAIL: the script twin failed"; cat "$work/twin/transcript.txt"; exit 1; }

tmux_=(tmux -L "dumpo-terminal-test-$$" -f /dev/null)
cleanup() { "${tmux_[@]}" kill-server 2>/dev/null; }
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the terminal:"; "${tmux_[@]}" capture-pane -p -t pc 2>/dev/null
  echo "--- stderr:"; cat "$work/stderr.txt" 2>/dev/null
  exit 1
}
# Shows the pane into FILE until it holds TEXT (at most 20 seconds).
wait_for() {
  local text=$1 file=$2
  for _ in $(seq 1 100); do
    "${tmux_[@]}" capture-pane -p -t pc >"$file" 2>/dev/null
    grep -qF -- "$text" "$file" && return 0
    sleep 0.2
  done
  fail "the terminal never showed: $text"
}
send_line() {
  "${tmux_[@]}" send-keys -t pc -l "$1"
  "${tmux_[@]}" send-keys -t pc Enter
}

"${tmux_[@]}" new-session -d -s pc -x 100 -y 30 -e LANG=C.UTF-8 -e TERM=xterm-256color \
  "cd '$work' && timeout --foreground 60 '$dumpo_pc' --terminal --out '$work' 2>'$work/stderr.txt'; echo \"rc=\$?\" >'$work/rc.txt'; sleep 60"
wait_for 'C:\>' "$work/prompt.txt"
send_line "DUMPO24H CGA LPT1"
wait_for "installiert." "$work/loaded.txt"
send_line "TYPE RECHNUNG.TXT"
# The invoice scrolls past (the command line with it); the prompt comes
# back under it.
for _ in $(seq 1 100); do
  "${tmux_[@]}" capture-pane -p -t pc >"$work/typed.txt"
  last=$(head -n -1 "$work/typed.txt" | grep -v '^ *$' | tail -1)
  grep -q "RECHNUNG" "$work/typed.txt" && [[ "$last" =~ ^\ *C:\\\>$ ]] && break
  sleep 0.2
done
"${tmux_[@]}" send-keys -t pc F12 p
wait_for "QUARN Dumpo 24H" "$work/menu.txt"
grep -q "last print: running" "$work/menu.txt" || fail "the status line does not say the print runs"
"${tmux_[@]}" send-keys -t pc Enter
wait_for "last print: done" "$work/screen.txt"
grep -qF "QUARN Dumpo 24H" "$work/screen.txt" && fail "the menu is still shown after the print"
grep -q "RECHNUNG" "$work/screen.txt" || fail "the screen does not show the invoice"
grep -qE "LPT1: [0-9]+ bytes" "$work/screen.txt" || fail "the status line does not count the printer's bytes"
send_line "EXIT"
for _ in $(seq 1 50); do [[ -f "$work/rc.txt" ]] && break; sleep 0.2; done
[[ "$(cat "$work/rc.txt" 2>/dev/null)" == "rc=0" ]] || fail "dumpo-pc --terminal ended with $(cat "$work/rc.txt" 2>/dev/null)"
size=$(stat -c %s "$work/lpt1.prn" 2>/dev/null || echo 0)
[[ "$size" -gt 0 ]] || fail "the printer file lpt1.prn is empty"
cmp "$work/lpt1.prn" "$work/twin/lpt1.prn" || fail "the printer file differs from the script's"

# A graphics screen in 24-bit colour where COLORTERM says the terminal has
# it and its direct-colour description is installed (ncurses-term).
if infocmp xterm-direct >/dev/null 2>&1; then
  # The new session first: the server ends with its last session.
  "${tmux_[@]}" new-session -d -s colour -x 100 -y 30 -e LANG=C.UTF-8 -e TERM=xterm-256color -e COLORTERM=truecolor \
    "cd '$work' && timeout --foreground 60 '$dumpo_pc' --terminal --out '$work/colour' 2>'$work/stderr.txt'; sleep 60"
  "${tmux_[@]}" kill-session -t pc
  "${tmux_[@]}" rename-session -t colour pc
  wait_for 'C:\>' "$work/prompt.txt"
  send_line "SHOW CGA.PNG"
  wait_for "CGA, mode 4" "$work/picture.txt"
  "${tmux_[@]}" capture-pane -e -p -t pc >"$work/picture-escapes.txt"
  grep -q $'\e\\[[34]8;2;' "$work/picture-escapes.txt" || fail "the picture is not drawn in 24-bit colour"
else
  echo "note: no xterm-direct description (ncurses-term): 24-bit colour not checked"
fi
echo "ok: $size printer bytes as the script's; the menu and the screen are $work/menu.txt and $work/screen.txt"
