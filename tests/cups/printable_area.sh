#!/usr/bin/env bash
# A laser queue whose PPD says the outer 12 points (4.23 mm) cannot be printed: the bill
# printed through the filter (raw ESC/P with its document format) and through
# `vm003 print --render` arrives with every word inside the printable area, where the
# firm's name in the first line and the first column were cut before.
# Usage (under scripts/cups-test.sh --jobs, with the filter and tests/cups/data/laser-printer.ppd):
#   printable_area.sh VM003 QUEUE
set -u
vm003=$1 queue=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${VM003_TEST_JOBS:?run under scripts/cups-test.sh --jobs}
status=0
fail() { echo "FAIL: $*"; status=1; }

lp -d "$queue" -o document-format=application/vnd.epson.escp -o media=A4 "$repo/examples/sample-bill.prn" > /dev/null \
    || fail "lp of the bill"
for _ in $(seq 300); do [ -e "$jobs/0001.bin" ] && break; sleep 0.1; done
"$vm003" print "$repo/examples/sample-bill.prn" --render --printer "$queue" --paper a4 > /dev/null \
    || fail "vm003 print --render"
for _ in $(seq 300); do [ -e "$jobs/0002.bin" ] && break; sleep 0.1; done

for job in 0001 0002; do
    [ -s "$jobs/$job.bin" ] || { fail "job $job did not arrive"; continue; }
    python3 - "$jobs/$job.bin" <<'PY' || fail "job $job: a word outside the printable area: $(pdftotext -bbox "$jobs/$job.bin" - | grep -m 2 word)"
import re, subprocess, sys
box = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", sys.argv[1], "-"], capture_output=True, text=True).stdout
words = [tuple(map(float, m)) for m in re.findall(r'xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)"', box)]
if not words or "VELMORA" not in box:
    sys.exit(1)
sys.exit(0 if all(x0 >= 11.9 and y0 >= 11.9 and x1 <= 595 - 11.9 and y1 <= 842 - 11.9 for x0, y0, x1, y1 in words) else 1)
PY
done
exit $status
