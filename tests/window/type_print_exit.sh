#!/usr/bin/env bash
# dumpo-pc --window under a display (xvfb-run in CI): keys typed with
# xdotool load the driver at the DOS prompt and TYPE the sample invoice,
# Ctrl+Alt+P (PrtSc) opens its
# menu, Return prints the screen as text, EXIT ends the session. The
# printer file must then equal what the same keys give in a session script
# (type_print_exit.script), and the window must show what that script's
# save-screen draws. A second window is closed as by its close button.
# Usage: type_print_exit.sh DUMPO-PC WINDOW-PROBE WORK-DIR; exit 77: no
# display. The window's picture is kept as WORK-DIR/window.png.
set -uo pipefail
dumpo_pc=$1
probe=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.sh"
need_display
rm -rf "$work" && mkdir -p "$work/twin"
# The same keys as a script, run from its own folder like every session.
(cd "$here" && "$dumpo_pc" --script type_print_exit.script --out "$work/twin" >"$work/twin/transcript.txt") ||
  { echo "FAIL: the script twin failed"; cat "$work/twin/transcript.txt"; exit 1; }
export SDL_AUDIODRIVER=dummy
timeout 60 "$dumpo_pc" --window --mute --out "$work" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
await_window "no window appeared"
focus_window
sleep 2  # COMMAND.COM runs AUTOEXEC.BAT and shows its prompt
xdotool type --delay 60 "DUMPO24H CGA LPT1"
xdotool key Return
sleep 2
xdotool type --delay 60 "TYPE RECHNUNG.TXT"
xdotool key Return
sleep 2
xdotool key ctrl+alt+p
sleep 1
xwd -silent -id "$wid" -out "$work/menu.xwd"
xdotool key Return
# The text print: until its bytes stop growing.
last=-1
for _ in $(seq 1 20); do
  sleep 1
  size=$(stat -c %s "$work/lpt1.prn" 2>/dev/null || echo 0)
  [[ "$size" -gt 0 && "$size" -eq "$last" ]] && break
  last=$size
done
xwd -silent -id "$wid" -out "$work/window.xwd"
title=$(xdotool getwindowname "$wid")
echo "title: $title"
xdotool type --delay 60 "EXIT"
xdotool key Return
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "dumpo-pc ended with $rc, not 0"
size=$(stat -c %s "$work/lpt1.prn" 2>/dev/null || echo 0)
[[ "$size" -gt 0 ]] || fail "the printer file lpt1.prn is empty"
# A text print: the invoice's last lines are in it as text.
grep -aq 'Rechnungsbetrag' "$work/lpt1.prn" || fail "the print does not hold the invoice"
[[ "$title" == *"LPT1: "*" bytes"* ]] || fail "the title does not count the printer's bytes: $title"
cmp "$work/lpt1.prn" "$work/twin/lpt1.prn" || fail "the printer file differs from the script's"
"$probe" compare "$work/window.xwd" "$work/twin/screen.png" "$work/window.png" ||
  fail "the window does not show what save-screen draws (see $work/window.png)"

# The close button: the session ends as by EXIT, exit code 0.
timeout 60 "$dumpo_pc" --window --mute --out "$work/closed" >"$work/closed.txt" 2>"$work/stderr.txt" &
pid=$!
await_window "no second window appeared"
sleep 1
"$probe" close "$wid"
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "closing the window ended dumpo-pc with $rc, not 0"
echo "ok: $size printer bytes as the script's; the window's picture is $work/window.png"
