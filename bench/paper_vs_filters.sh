#!/usr/bin/env bash
# vm003 pdf side by side with the Linux filters people use for print files, in one run:
# on a 4 MB ledger of 1,000 forms, the time of `vm003 pdf` against CUPS's texttopdf
# (goal: at most half), the size of its PDF against `enscript | ps2pdf` (goal: no larger),
# and the peak memory of `vm003 pdf` on a 60,000-page file (goal: under 150 MB).
# Prints each figure, its goal and whether it is met; exits 0 either way (a benchmark, not
# a test). VM003_BENCH_TINY=1 shrinks the inputs a thousandfold, to see that it runs.
# Usage: bench/paper_vs_filters.sh [VM003]   (default build/src/cli/vm003)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
vm003=${1:-$repo/build/src/cli/vm003}
texttopdf=/usr/lib/cups/filter/texttopdf
for tool in "$texttopdf" enscript ps2pdf /usr/bin/time; do
    command -v "$tool" > /dev/null || { echo "missing $tool (packages cups-filters, enscript, ghostscript, time)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen VM003_ROOT="$work/root"
tiny=${VM003_BENCH_TINY:-}

# ledger FORMS FILE: a ledger with a bold heading and 52 lines of entries a form.
ledger() { python3 "$repo/bench/make-ledger.py" "$1" "$2"; }

# seconds COMMAND...: the wall time of a command, best of three.
seconds() {
    local best=
    for _ in 1 2 3; do
        /usr/bin/time -f %e -o "$work/time" "$@" > /dev/null 2>&1
        best=$(python3 -c "print(min(float('$(cat "$work/time")'), float('${best:-inf}')))")
    done
    echo "$best"
}

verdict() { python3 -c "print('met' if $1 else 'NOT met')"; }

forms=1000
[ -n "$tiny" ] && forms=1
ledger "$forms" "$work/ledger.prn"
echo "input: $(stat -c %s "$work/ledger.prn") bytes, $forms forms"

ours=$(seconds "$vm003" pdf "$work/ledger.prn" -o "$work/ours.pdf")
theirs=$(seconds sh -c "$texttopdf 1 bench ledger 1 '' '$work/ledger.prn' > '$work/texttopdf.pdf'")
echo "time: vm003 pdf ${ours} s, texttopdf ${theirs} s; goal at most half: $(verdict "$ours <= $theirs / 2")"

enscript -B -q -p - "$work/ledger.prn" 2> /dev/null | ps2pdf - "$work/enscript.pdf"
size=$(stat -c %s "$work/ours.pdf")
other=$(stat -c %s "$work/enscript.pdf")
echo "size: vm003 pdf ${size} bytes, enscript | ps2pdf ${other} bytes; goal no larger: $(verdict "$size <= $other")"

pages=60000
[ -n "$tiny" ] && pages=60
python3 -c "
import sys
with open('$work/long.prn', 'wb') as out:
    for page in range($pages):
        out.write(b'Page %d of a long ledger\r\n' % (page + 1) + b'entry\r\n' * 20 + b'\f')"
/usr/bin/time -f %M -o "$work/memory" "$vm003" pdf "$work/long.prn" -o "$work/long.pdf" > /dev/null 2>&1
peak=$(( $(cat "$work/memory") / 1024 ))
echo "memory: $pages pages at a peak of ${peak} MB; goal under 150 MB: $(verdict "$peak < 150")"
