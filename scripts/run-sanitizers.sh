#!/usr/bin/env bash
# Builds the whole project under AddressSanitizer and UndefinedBehaviorSanitizer (the
# sanitized build of scripts/configure-sanitized.sh, which the fuzz targets share) and
# runs the quick tests there (ctest -LE slow). An invalid access, a leak or an undefined
# operation stops the program at once and fails its test.
#
# SAN_BUILD_DIR overrides the build folder; extra arguments go to ctest (-R NAME ...).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(bash scripts/configure-sanitized.sh)
ninja -C "$build_dir"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}
export QT_QPA_PLATFORM=offscreen
# Tests that start the browser engine (Chromium in Qt WebEngine, not built with the
# sanitizers) run apart: Chromium's own allocator mixes sized and unsized deletes and
# keeps memory to the end, which the checks would report as ours.
engine='BrowserViewTest|HtmlPreview|TheWindowLinkOpensThePreviewWindow'
# Tests labelled `unsanitized` (the Python module's, which load the library into the
# system's Python) run in the plain build only.
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -LE 'slow|unsanitized' -E "$engine" "$@"
ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0:detect_leaks=0 \
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" -LE 'slow|unsanitized' -R "$engine" "$@"
