#!/bin/sh
# Writes settings, HTML, a workbook, a text report and a raw spool job onto a small file
# system that is full, and checks that each write reports its failure and leaves the
# earlier file as it was, with no half-written file beside it.
# Usage: full_disk.sh VM003 — exits 77 (skipped) where no small file system can be mounted.
set -eu

vm003=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [ "${VM003_FULL_DISK_INNER:-}" != 1 ]; then
    # A private mount namespace: as root directly, otherwise as root of a user namespace.
    for how in "unshare --mount --propagation private" "unshare --user --map-root-user --mount"; do
        if $how true 2>/dev/null; then
            VM003_FULL_DISK_INNER=1 exec $how sh "$0" "$@"
        fi
    done
    echo "SKIP: no private mount namespace here, so no small file system to fill"
    exit 77
fi

disk=$(mktemp -d)
outside=$(mktemp -d)
trap 'umount "$disk" 2>/dev/null; rm -rf "$disk" "$outside"' EXIT
if ! mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
    echo "SKIP: cannot mount a small tmpfs here"
    exit 77
fi

export VM003_ROOT="$outside/root" TMPDIR="$disk/tmp" VM003_CALCULATOR=
mkdir -p "$TMPDIR" "$disk/spool/Dot" "$VM003_ROOT"
sample="$repo/examples/sample-bill.prn"
db="$repo/examples/sales.db"

# The earlier files, as a user would have them from yesterday's run.
printf '[ReportView]\r\nBold=1\r\n' > "$disk/settings.ini"
printf '<html>old page</html>' > "$disk/bill.html"
printf 'old workbook' > "$disk/sales.xlsx"
printf 'old report\r\n' > "$disk/sales.prn"
printf 'old job' > "$disk/spool/Dot/job-0001.raw"
printf '{"document":"old"}' > "$disk/spool/Dot/job-0001.json"
cp -r "$disk" "$outside/before"
rm -rf "$outside/before/tmp"

# Fill what is left.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true

failures=0
expect_failure() {
    what=$1
    shift
    if "$@" > "$outside/out" 2> "$outside/err"; then
        echo "FAIL: $what reported success on a full disk"
        failures=$((failures + 1))
    elif [ ! -s "$outside/err" ]; then
        echo "FAIL: $what failed without saying why"
        failures=$((failures + 1))
    else
        echo "ok: $what: $(head -n 1 "$outside/err")"
    fi
}

expect_failure "settings" "$vm003" call WriteIniValue "$disk/settings.ini" ReportView Bold 255
expect_failure "HTML" "$vm003" html "$sample" "$disk/bill.html"
expect_failure "text report" "$vm003" report text --format "$db" --format-sql "SELECT * FROM report_format" \
    --data "$db" --sql "SELECT * FROM sales ORDER BY region, customer, sold" --title "SALES" "$disk/sales.prn"
expect_failure "workbook" "$vm003" report xlsx --format "$db" --format-sql "SELECT * FROM report_format" \
    --data "$db" --sql "SELECT * FROM sales ORDER BY region, customer, sold" --title "SALES" "$disk/sales.xlsx"
expect_failure "workbook, its cell store elsewhere" env TMPDIR="$outside" "$vm003" report xlsx --format "$db" \
    --format-sql "SELECT * FROM report_format" --data "$db" --sql "SELECT * FROM sales ORDER BY region, customer, sold" \
    --title "SALES" "$disk/sales.xlsx"
expect_failure "raw spool job" env VM003_SPOOL_DIR="$disk/spool" "$vm003" print "$sample" --printer Dot

# Every earlier file is intact, and nothing else was left beside it.
rm -f "$disk/filler"
rm -rf "$disk/tmp"
if ! diff -r "$outside/before" "$disk"; then
    echo "FAIL: the full disk changed or left files (diff above)"
    failures=$((failures + 1))
fi
# A capture folder on the full disk: a file that fails cannot be filed with its reason,
# so it waits in .work/claimed while the watcher goes on with the next file; the next
# start, with room again, files it.
capture=$disk/capture
mkdir -p "$capture"
truncate -s 3G "$disk/bad.prn"
cp "$sample" "$disk/good.prn"
start_watcher() {
    TMPDIR="$outside" "$vm003" watch "$capture" --pdf "$outside/pdfs" 2>> "$outside/watch.log" &
    watcher=$!
}
# stop_watcher: SIGTERM, and whether it then ended with 0.
stop_watcher() {
    kill -TERM "$watcher" 2>/dev/null && wait "$watcher"
}
# wait_for PATH: up to 30 s.
wait_for() {
    for _ in $(seq 300); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
watch_failure() {
    echo "FAIL: $1: $(cat "$outside/watch.log")"
    failures=$((failures + 1))
}
start_watcher
wait_for "$capture/done" || watch_failure "the watcher did not start"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
mv "$disk/bad.prn" "$capture/"
wait_for "$capture/.work/claimed/bad.prn" || watch_failure "bad.prn was not taken"
mv "$disk/good.prn" "$capture/"
if ! wait_for "$capture/done/good.prn" || ! stop_watcher; then
    watch_failure "the watcher did not go on past a file it could not file"
elif ! grep -q "^bad.prn: failed: .*; left in .work/claimed until the next start: " "$outside/watch.log"; then
    watch_failure "no line for the file it could not file"
else
    echo "ok: watch: $(grep '^bad.prn' "$outside/watch.log")"
fi
rm -f "$disk/filler"
start_watcher
wait_for "$capture/failed/bad.prn.reason" || watch_failure "the next start did not file it"
stop_watcher || watch_failure "the watcher did not stop cleanly"
[ "$failures" -eq 0 ]
