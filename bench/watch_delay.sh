#!/usr/bin/env bash
# The capture folder's delay: with `vm003 watch IN --pdf OUT` running, a one-page bill
# (the first form of examples/sample-bill.prn) is written into IN and closed, and the
# time until OUT holds its PDF is taken, 20 times (one bill after another). Prints the
# median, the fastest and the slowest, and whether the median meets the goal of under
# 0.5 s. A benchmark, not a test: exits 0 whatever the figures. VM003_BENCH_TINY=1 takes
# three bills instead of 20, to see that it runs.
# Usage: bench/watch_delay.sh [VM003]   (default build/src/cli/vm003)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
vm003=${1:-$repo/build/src/cli/vm003}
work=$(mktemp -d)
watcher=
cleanup() {
    [ -n "$watcher" ] && kill "$watcher" 2> /dev/null && wait "$watcher" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export VM003_ROOT="$work/root" TMPDIR="$work"
mkdir "$work/in"
bills=20
[ -n "${VM003_BENCH_TINY:-}" ] && bills=3

"$vm003" watch "$work/in" --pdf "$work/out" 2> "$work/log" &
watcher=$!
for _ in $(seq 100); do
    grep -q '^Watching' "$work/log" && break
    sleep 0.1
done
grep -q '^Watching' "$work/log" || { echo "vm003 watch did not start: $(cat "$work/log")"; exit 1; }

python3 - "$repo/examples/sample-bill.prn" "$work/in" "$work/out" "$bills" <<'PY'
import os, statistics, sys, time
sample, folder, out, bills = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
with open(sample, "rb") as f:
    bill = f.read().split(b"\f")[0] + b"\f"
delays = []
for n in range(bills):
    pdf = os.path.join(out, "bill-%02d.pdf" % n)
    with open(os.path.join(folder, "bill-%02d.prn" % n), "wb") as f:
        f.write(bill)
    closed = time.monotonic()
    while not os.path.exists(pdf):
        if time.monotonic() - closed > 30:
            sys.exit("no PDF for bill %d within 30 s" % n)
        time.sleep(0.001)
    delays.append(time.monotonic() - closed)
median = statistics.median(delays)
print("close to PDF, one-page bill, %d bills: median %.3f s (fastest %.3f s, slowest %.3f s); goal under 0.5 s: %s"
      % (bills, median, min(delays), max(delays), "met" if median < 0.5 else "NOT met"))
PY
