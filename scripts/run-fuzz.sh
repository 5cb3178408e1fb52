#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in the sanitized build (clang 16, with
# AddressSanitizer and UndefinedBehaviorSanitizer; scripts/configure-sanitized.sh, which
# the sanitizer run shares) and runs each for a bounded time on a copy of its seed corpus
# (tests/fuzz/corpus/NAME). Exits non-zero when any target finds a crash, a leak, a
# timeout or a sanitizer report, and prints the input that reproduces it (kept in
# BUILD/findings/).
#
#   scripts/run-fuzz.sh [NAME...]        default: every target with a seed corpus
#
# FUZZ_SECONDS   run time of each target (default 30)
# FUZZ_JOBS      how many targets run at a time (default: the number of cores)
# FUZZ_CORPUS    a folder that keeps the grown corpus between runs (NAME/ under it,
#                seeded from the tree); default: a temporary copy, removed afterwards
# FUZZ_ARGS      more libFuzzer options, e.g. "-max_len=16384" or "-dict=FILE"
# SAN_BUILD_DIR  the build folder (default build-san)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-30}
seeds=$root/tests/fuzz/corpus

build_dir=$(bash scripts/configure-sanitized.sh)
ninja -C "$build_dir" fuzz_targets

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for dir in "$seeds"/*/; do names+=("$(basename "$dir")"); done
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vm003-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
findings=$root/$build_dir/findings
mkdir -p "$findings"

# A leak or an undefined operation is a finding like a crash; the reports name the lines.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1:symbolize=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}
# fontconfig keeps its cache of fonts to the end of the process, as the sanitizer run knows.
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}
export QT_QPA_PLATFORM=offscreen
# The symbolizer of the compiler's own version, so that the reports name files and lines.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
fi

# Runs one target and leaves its verdict in $scratch/NAME.verdict: "ok" or the report.
fuzz_one() {
  local name=$1 binary corpus log status runs reproducer
  binary=$root/$build_dir/tests/fuzz/fuzz_$name
  if [ -n "${FUZZ_CORPUS:-}" ]; then
    corpus=$FUZZ_CORPUS/$name
  else
    corpus=$scratch/corpus/$name
  fi
  mkdir -p "$corpus" "$scratch/tmp/$name"
  cp -n "$seeds/$name"/* "$corpus"/
  log=$scratch/$name.log
  status=0
  # Each input gets 10 s: slower than that is a finding (a hang or a quadratic case).
  # shellcheck disable=SC2086
  TMPDIR=$scratch/tmp/$name "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" ${FUZZ_ARGS:-} "$corpus" > "$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, no finding"
    echo ok > "$scratch/$name.verdict"
    return
  fi
  {
    echo "fuzz $name: FAILED (exit status $status)"
    grep -E -A 40 'ERROR: |runtime error|fuzz property broken|==[0-9]+==' "$log" | head -n 60 || tail -n 60 "$log"
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    if [ -n "$reproducer" ]; then
      echo "reproducer: $reproducer"
      echo "  run again: $binary $reproducer"
    fi
  } > "$scratch/$name.verdict"
}

for name in "${names[@]}"; do
  [ -x "$root/$build_dir/tests/fuzz/fuzz_$name" ] || { echo "no fuzz target fuzz_$name" >&2; exit 2; }
done
# A target runs on one core: as many at a time as there are cores (FUZZ_JOBS).
jobs=${FUZZ_JOBS:-$(nproc)}
for name in "${names[@]}"; do
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$name" &
done
wait

failed=()
for name in "${names[@]}"; do
  if [ "$(cat "$scratch/$name.verdict" 2> /dev/null)" != ok ]; then
    cat "$scratch/$name.verdict" 2> /dev/null || echo "fuzz $name: no verdict"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
