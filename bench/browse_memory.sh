#!/usr/bin/env bash
# The HTML preview window's memory: `vm003 browse` on the web page of the sample bill
# (4 KB), on Xvfb, until the page is shown; then the process is ended. Prints
# the peak resident memory GNU time gives (%M: the largest single process, the engine's
# helpers included once reaped) and, while the page is shown, the resident and the
# proportional memory (PSS, shared pages divided among their users) of the whole process
# tree: the window's process and the engine's helper processes. A benchmark, not a test:
# exits 0 whatever the figures; the goal is the page's needs, not Chromium's defaults.
# Usage: bench/browse_memory.sh [VM003]   (default build/src/cli/vm003)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
vm003=${1:-$repo/build/src/cli/vm003}
for tool in Xvfb xdpyinfo xdotool /usr/bin/time; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)"; exit 0; }
done
work=$(mktemp -d)
display=:$((500 + RANDOM % 400))
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export VM003_ROOT="$work/root" VM003_SPOOL_DIR="$work/spool" HOME="$work" QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$work/spool/Dot"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

"$vm003" html "$repo/examples/sample-bill.prn" "$work/bill.html" > /dev/null
/usr/bin/time -f %M -o "$work/peak" "$vm003" browse "$work/bill.html" > /dev/null 2>&1 &
timed=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --name "Print Utility" 2> /dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the preview window did not open"; exit 0; }
sleep 5  # the engine loads, lays out and paints the page

# tree PID: PID and every process below it.
tree() {
    echo "$1"
    for child in $(cat /proc/"$1"/task/*/children 2> /dev/null); do tree "$child"; done
}
window_process=$(pgrep -P "$timed" | head -1)
rss=0 pss=0 processes=0
for pid in $(tree "$window_process"); do
    read -r r p < <(awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } END { print r + 0, p + 0 }' \
        /proc/"$pid"/smaps_rollup 2> /dev/null || echo "0 0")
    rss=$((rss + r)) pss=$((pss + p)) processes=$((processes + 1))
done
# GNU time still reports a process ended by a signal.
kill "$window_process"
wait "$timed" 2> /dev/null || true
echo "vm003 browse on a $(stat -c %s "$work/bill.html")-byte page: $processes processes," \
    "RSS $((rss / 1024)) MB and PSS $((pss / 1024)) MB together while shown;" \
    "peak of one process (GNU time %M) $(($(grep -E '^[0-9]+$' "$work/peak" | tail -1) / 1024)) MB"
