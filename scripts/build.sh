#!/usr/bin/env bash
# Configures and builds the project into build/ (BUILD_DIR overrides it).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# VM003_WERROR=1 (as CI sets it) makes every compiler warning an error.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DVM003_WERROR=$([ "${VM003_WERROR:-0}" = 1 ] && echo ON || echo OFF) > /dev/null
ninja -C "$build_dir"
