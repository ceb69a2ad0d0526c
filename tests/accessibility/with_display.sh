#!/usr/bin/env bash
# Runs a command on a display of its own: Xvfb on a free display number that it picks itself (-displayfd),
# stopped when the command ends. Exit 77 (skipped) when Xvfb is not installed.
# Usage: with_display.sh COMMAND [ARGUMENTS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

log=$(mktemp)
xvfb_pid=
cleanup() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -f "$log"
}
trap cleanup EXIT

# Xvfb writes the number of the display it took once it accepts connections. Without -noreset it would
# start afresh whenever its last client leaves (the accessibility bus's launcher is one), refusing anyone
# who comes in meanwhile.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 30 -u "$display_fd" display; then
  echo "Xvfb did not start:"; cat "$log"; exit 1
fi
exec {display_fd}<&-
DISPLAY=:$display "$@"
