#!/usr/bin/env bash
# Configures the one sanitized build that both scripts/run-sanitizers.sh (the quick tests)
# and scripts/run-fuzz.sh (the libFuzzer targets) use: clang 16 with AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's own checks, every library
# instrumented for the fuzzer's coverage, so that the libraries are built once for both.
# SAN_BUILD_DIR names the folder (default build-san); it is printed on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${SAN_BUILD_DIR:-build-san}
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables: quick to build, fast enough to fuzz, and stacks name the lines.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DVM003_FUZZ=ON -DVM003_BUILD_TESTS=ON -DVM003_BUILD_BENCH=OFF > /dev/null
echo "$build_dir"
