#!/usr/bin/env bash
# Configures and builds the project into build/ (BUILD_DIR overrides it).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# VM003_WERROR=1 (as CI sets it) makes every compiler warning an error.
# ccache, where installed, lets a second build of the same sources (another folder, a clean
# clone) take the objects the first one made.
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" \
  -DVM003_WERROR=$([ "${VM003_WERROR:-0}" = 1 ] && echo ON || echo OFF) > /dev/null
ninja -C "$build_dir"
