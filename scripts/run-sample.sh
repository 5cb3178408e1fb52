#!/usr/bin/env bash
# Sets up a fresh machine, builds, and opens the bundled sample bill in the report
# window. Without a display, vm003 says so and renders page 1 to sample-bill-page1.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
"${BUILD_DIR:-build}/src/cli/vm003" preview examples/sample-bill.prn
