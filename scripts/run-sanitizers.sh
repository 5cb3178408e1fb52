#!/usr/bin/env bash
# Builds the whole project with g++ under AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs the quick tests there (ctest -LE slow). An invalid access, a
# leak or an undefined operation stops the program at once and fails its test.
#
# ASAN_BUILD_DIR overrides the build folder; extra arguments go to ctest (-R NAME ...).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ASAN_BUILD_DIR:-build-asan}

# -O1 keeps the build and the tests quick; the benchmarks measure nothing here.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DVM003_SANITIZE=ON -DVM003_BUILD_BENCH=OFF > /dev/null
ninja -C "$build_dir"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}
export QT_QPA_PLATFORM=offscreen
# Tests that start the browser engine (Chromium in Qt WebEngine, not built with the
# sanitizers) run apart: Chromium's own allocator mixes sized and unsized deletes and
# keeps memory to the end, which the checks would report as ours.
engine='BrowserViewTest|HtmlPreview|TheWindowLinkOpensThePreviewWindow'
# The Python module's tests load the instrumented library into the system's Python, which
# the sanitizers' runtime cannot start in; they run in the normal suite.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -LE slow -E "$engine|^python\\." "$@"
ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0:detect_leaks=0 \
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -LE slow -R "$engine" "$@"
