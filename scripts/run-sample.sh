#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the main job on the bundled sample bill:
# a host session that drives the component through `vm003 host`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
"${BUILD_DIR:-build}/src/cli/vm003" host < examples/sample-session.jsonl
