#!/usr/bin/env bash
# Runs every benchmark once on tiny inputs (VM003_BENCH_TINY), so that they keep building
# and running; the figures of such a run mean nothing. BUILD_DIR as for scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
ninja -C "$build" vm003_bench vm003_qt_bench vm003 capi_vm003 vm003-escp-filter
export VM003_BENCH_TINY=1
"$build/bench/vm003_bench" --benchmark_min_time=0.001 > /dev/null
bench/run-qt-bench.sh "$build" --benchmark_min_time=0.001 > /dev/null
bench/paper_vs_filters.sh "$build/src/cli/vm003" > /dev/null
bench/python_calls.py "$build" > /dev/null
bench/filter_vs_texttopdf.sh "$build/src/cups/vm003-escp-filter" > /dev/null
bench/watch_delay.sh "$build/src/cli/vm003" > /dev/null
echo "every benchmark ran once"
