# What the window tests share, sourced by them: the display they need, a
# failure that shows dumpo-pc's errors and stops it, the window of the
# dumpo-pc just started. fail reads $work and, once it is set, $pid.

# Exit 77 (skipped) without a display to open windows on, xdotool or xwd.
need_display() {
  if [[ -z "${DISPLAY:-}" ]] || ! command -v xdotool >/dev/null || ! command -v xwd >/dev/null; then
    echo "skipped: needs a display (xvfb-run -a), xdotool and xwd"
    exit 77
  fi
}

fail() {
  echo "FAIL: $*"
  echo "--- stderr:"; cat "$work/stderr.txt"
  [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  exit 1
}

# Sets wid to the dumpo-pc window once it is there (at most 20 s); fails
# with MESSAGE when none comes.
await_window() {
  wid=$(timeout 20 xdotool search --sync --name '^dumpo-pc' | head -1) || fail "$1"
  [[ -n "$wid" ]] || fail "$1"
}

# The keys typed go to $wid.
focus_window() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
}
