#!/usr/bin/env bash
# Runs session scripts through dumpo-pc exactly as the session tests do
# (tests/run_session.cmake) and copies what they now produce over their
# goldens: transcripts, exit codes, standard error, output files and the
# readable twins of printer streams. Prints each file that changed.
#
#   scripts/update-goldens.sh [--build DIR] [NAME-PATTERN...]
#
# NAME-PATTERN is a shell pattern on the script's name without .script
# ('render_9_*', 'driver_print_text'); without one, every session. DIR is
# the build folder holding dumpo-pc (default: build). Build first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [[ "${1:-}" == "--build" ]]; then
  [[ $# -ge 2 ]] || { echo "update-goldens: --build needs a folder" >&2; exit 2; }
  build=$(cd "$2" && pwd)
  shift 2
fi
patterns=("$@")
((${#patterns[@]})) || patterns=('*')
dumpo_pc=$build/dumpo-pc
if [[ ! -x $dumpo_pc ]]; then
  echo "update-goldens: no $dumpo_pc; build it first (cmake --build --preset default)" >&2
  exit 2
fi

sessions=0 changed=0
for script in "$root"/tests/sessions/*.script; do
  name=$(basename "$script" .script)
  for pattern in "${patterns[@]}"; do
    # shellcheck disable=SC2053  # the pattern is meant as a pattern
    if [[ $name == $pattern ]]; then
      sessions=$((sessions + 1))
      report=$(cmake -DDUMPO_PC="$dumpo_pc" -DSCRIPT="$script" -DWORK="$build/tests/sessions/$name" \
        -DUPDATE=ON -P "$root/tests/run_session.cmake" 2>&1) || {
        echo "$name: the session could not be run:" >&2
        echo "$report" >&2
        exit 1
      }
      while IFS= read -r line; do
        [[ $line == updated* ]] || continue
        echo "$name: $line"
        changed=$((changed + 1))
      done <<<"$report"
      break
    fi
  done
done
if ((sessions == 0)); then
  echo "update-goldens: no session script matches ${patterns[*]}" >&2
  exit 2
fi
echo "$sessions session(s) run, $changed golden file(s) updated"
((changed == 0)) || echo "review the change: git diff tests/sessions (the .txt.golden twins show printer streams as commands)"
