#!/usr/bin/env bash
# dumpo-pc --window's own keys under a display (xvfb-run in CI): Ctrl+Alt+V
# widens the window by the printer's page and narrows it again, Ctrl+Alt+S
# saves the printout under a new name each time and says so in the title.
# Usage: page_save.sh DUMPO-PC WORK-DIR; exit 77: no display. The window
# with its page is kept as WORK-DIR/page.xwd.
set -uo pipefail
dumpo_pc=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_lib.sh"
need_display
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy
timeout 60 "$dumpo_pc" --window --mute --script "$here/page_save.script" --out "$work" \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
width() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
await_window "no window appeared"
focus_window
sleep 2
narrow=$(width)
xdotool key ctrl+alt+v
sleep 1.5
wide=$(width)
[[ "$wide" -gt "$narrow" ]] || fail "Ctrl+Alt+V did not widen the window ($narrow, then $wide)"
xwd -silent -id "$wid" -out "$work/page.xwd"
xdotool key ctrl+alt+s
sleep 1
title=$(xdotool getwindowname "$wid")
[[ -f "$work/lpt1-printout-1.png" ]] || fail "Ctrl+Alt+S saved no lpt1-printout-1.png (title: $title)"
[[ "$title" == *"saved "*"lpt1-printout-1.png"* ]] || fail "the title does not tell the save: $title"
cp "$work/lpt1-printout-1.png" "$work/first.png"
xdotool key ctrl+alt+s
sleep 1
[[ -f "$work/lpt1-printout-2.png" ]] || fail "the second save is not lpt1-printout-2.png"
cmp -s "$work/first.png" "$work/lpt1-printout-1.png" || fail "the second save changed the first"
xdotool key ctrl+alt+v
sleep 1
[[ "$(width)" -eq "$narrow" ]] || fail "Ctrl+Alt+V again did not narrow the window to $narrow ($(width))"
xdotool type --delay 60 "EXIT"
xdotool key Return
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || fail "dumpo-pc ended with $rc, not 0"
echo "ok: the page widened the window from $narrow to $wide; two saves side by side"
