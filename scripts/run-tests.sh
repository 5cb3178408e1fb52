#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test once: the slow ones (daemons,
# windows, browsers, packages) in the build of scripts/build.sh, the quick ones under
# AddressSanitizer and UBSan in the sanitized build (scripts/run-sanitizers.sh), which
# catches what they catch and more. For a quick loop while working:
#   ctest --test-dir build -LE slow
set -euo pipefail
cd "$(dirname "$0")/.."
took() { echo "[$1: $(($(date +%s) - $2)) s]"; }
bash scripts/install-deps.sh
start=$(date +%s)
bash scripts/build.sh
took build "$start"
start=$(date +%s)
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" -L 'slow|unsanitized'
took "slow tests" "$start"
start=$(date +%s)
bash scripts/run-sanitizers.sh
took "quick tests under the sanitizers, with their build" "$start"
