#!/usr/bin/env bash
# The CUPS filter vm003-escp-filter side by side with CUPS's own texttopdf, in one run, on
# the same file (a generated ledger of 500 forms of ESC/P data), each run as the scheduler
# runs a filter: job, user, title, copies, options and the file; the PDF on standard
# output. Prints each one's wall time (best of three), its pages and its time per page.
# A benchmark, not a test: exits 0 whatever the figures. VM003_BENCH_TINY=1 shrinks the
# input to one form, to see that it runs. VM003_BENCH_INPUT=FILE times that file instead
# (the sample bill: a small job, where each run's start-up counts), best of ten.
# Usage: bench/filter_vs_texttopdf.sh [FILTER]   (default build/src/cups/vm003-escp-filter)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
filter=${1:-$repo/build/src/cups/vm003-escp-filter}
texttopdf=/usr/lib/cups/filter/texttopdf
for tool in "$filter" "$texttopdf" pdfinfo; do
    command -v "$tool" > /dev/null || { echo "missing $tool (build it; packages cups-filters, poppler-utils)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VM003_ROOT="$work/root" TMPDIR="$work"

forms=500
tries=3
[ -n "${VM003_BENCH_TINY:-}" ] && forms=1
if [ -n "${VM003_BENCH_INPUT:-}" ]; then
    cp "$VM003_BENCH_INPUT" "$work/ledger.prn"
    tries=10
    echo "input: $(stat -c %s "$work/ledger.prn") bytes, $VM003_BENCH_INPUT"
else
    python3 "$repo/bench/make-ledger.py" "$forms" "$work/ledger.prn"
    echo "input: $(stat -c %s "$work/ledger.prn") bytes, $forms forms"
fi

# run NAME FILTER: the filter's best wall time of the tries, its pages and the time per page.
run() {
    local best=
    for _ in $(seq "$tries"); do
        local start end
        start=$(date +%s%N)
        "$2" 1 bench ledger 1 "" "$work/ledger.prn" > "$work/$1.pdf" 2> /dev/null
        end=$(date +%s%N)
        best=$(python3 -c "print(min(($end - $start) / 1e9, float('${best:-inf}')))")
    done
    local pages
    pages=$(pdfinfo "$work/$1.pdf" | sed -n 's/^Pages: *//p')
    python3 -c "print('%-18s %7.3f s  %5d pages  %7.2f ms a page' % ('$1', $best, $pages, 1000 * $best / $pages))"
}
run vm003-escp-filter "$filter"
run texttopdf "$texttopdf"
