#!/usr/bin/env bash
# A print file that is not there, opened from the desktop (a stale shortcut, a file moved
# away): nobody reads standard error there, so the report viewer says so in a message box,
# and exits 1 once it is closed.
# Usage: missing_file.sh VM003 [SCREENSHOT_DIR] — exits 77 (skipped) when a tool is missing.
set -euo pipefail
vm003=$1
for tool in Xvfb openbox xdotool import xdpyinfo; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots"
export VM003_ROOT="$work/root" HOME="$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

. "$(dirname "$0")/helpers.sh"
start_desktop 1024x768

"$vm003" preview "$work/gone.prn" > "$work/preview.log" 2>&1 &
preview=$!
pids+=("$preview")
if box=$(window vm003); then
    shot missing-file
    xdotool windowactivate --sync "$box" key Return
else
    fail "no message box for a missing file: $(cat "$work/preview.log")"
fi
code=0
for _ in $(seq 100); do kill -0 "$preview" 2> /dev/null || break; sleep 0.1; done
wait "$preview" || code=$?
[ "$code" = 1 ] || fail "the viewer exited $code after the message box"
grep -q "Error 53: File not found: $work/gone.prn" "$work/preview.log" || fail "standard error: $(cat "$work/preview.log")"
exit $((failures > 0))
