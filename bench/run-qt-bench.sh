#!/usr/bin/env bash
# Runs the on-screen benchmarks of the report window under Xvfb (a real X display
# without a monitor). Usage: bench/run-qt-bench.sh [BUILD_DIR] [benchmark options]
set -euo pipefail
build=${1:-build}
shift || true
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/vm003_qt_bench" "$@"
