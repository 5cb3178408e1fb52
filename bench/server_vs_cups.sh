#!/usr/bin/env bash
# The print server against CUPS with texttopdf, delay of a bill, jobs per second with 20
# senders and the server's memory over 10,000 jobs (bench/server_vs_cups.py), in a
# private cupsd. A benchmark, not a test. VM003_BENCH_TINY=1 takes a few jobs only.
# Usage: bench/server_vs_cups.sh [VM003]   (default build/src/cli/vm003)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
vm003=${1:-$repo/build/src/cli/vm003}
bash "$repo/scripts/cups-test.sh" --jobs python3 "$repo/bench/server_vs_cups.py" "$vm003"
