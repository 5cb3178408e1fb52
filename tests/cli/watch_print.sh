#!/usr/bin/env bash
# `vm003 watch --print` sends what `vm003 print` sends: with --raw the same bytes as
# `vm003 print FILE`, with --render (the default) the same pages as
# `vm003 print FILE --render`, each as one job named after the file (spool-folder
# printers, VM003_SPOOL_DIR).
# Usage: watch_print.sh VM003 — exits 77 (skipped) without poppler-utils.
set -u
vm003=$1
command -v pdftotext > /dev/null || { echo "SKIP: pdftotext is missing (poppler-utils)"; exit 77; }
root=$(mktemp -d)
watcher=
trap '[ -n "$watcher" ] && kill -KILL "$watcher" 2> /dev/null; rm -rf "$root"' EXIT
export VM003_ROOT="$root/root" VM003_SPOOL_DIR="$root/spool" HOME="$root" TMPDIR="$root"
mkdir -p "$root/spool/Dot" "$root/spool/Laser" "$root/in"
status=0
fail() { echo "FAIL: $*"; status=1; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
cp "$repo/examples/sample-bill.prn" "$root/bill.prn"

"$vm003" print "$root/bill.prn" --printer Dot > /dev/null 2>&1 || fail "vm003 print"
"$vm003" print "$root/bill.prn" --printer Laser --render > /dev/null 2>&1 || fail "vm003 print --render"

# watch MODE PRINTER: one watcher, one file, until the file is in done/.
watch() {
    "$vm003" watch "$root/in" --print "$2" $1 2>> "$root/log" &
    watcher=$!
    cp "$root/bill.prn" "$root/in/bill.prn"
    for _ in $(seq 100); do
        [ -e "$root/in/done/bill.prn" ] && break
        sleep 0.1
    done
    kill -TERM "$watcher"
    wait "$watcher" || fail "watch $1: exit $?"
    watcher=
    rm -f "$root/in/done/bill.prn"
}
watch --raw Dot
watch "" Laser

cmp -s "$root/spool/Dot/job-0001.raw" "$root/spool/Dot/job-0002.raw" || fail "--raw sent other bytes than vm003 print"
[ "$(pdftotext "$root/spool/Laser/job-0001.pdf" -)" = "$(pdftotext "$root/spool/Laser/job-0002.pdf" -)" ] \
    || fail "--render printed other pages than vm003 print --render"
for job in Dot/job-0002 Laser/job-0002; do
    grep -q '"document": "bill.prn"' "$root/spool/$job.json" || fail "$job is named: $(cat "$root/spool/$job.json")"
done
grep -q "^bill.prn: sent to Dot as it is; moved to done/$" "$root/log" || fail "the --raw line: $(cat "$root/log")"
grep -q "^bill.prn: sent 2 pages to Laser; moved to done/$" "$root/log" || fail "the --render line: $(cat "$root/log")"
# Files that are not printer data: a PDF goes to the printer as it is, a picture to
# failed/ with its reason (a PNG came out as 71 sheets of noise).
"$vm003" pdf "$root/bill.prn" -o "$root/bill.pdf" > /dev/null 2>&1 || fail "vm003 pdf"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' > "$root/logo.png"
"$vm003" watch "$root/in" --print Laser 2>> "$root/log" &
watcher=$!
cp "$root/bill.pdf" "$root/logo.png" "$root/in/"
for _ in $(seq 100); do
    [ -e "$root/in/done/bill.pdf" ] && [ -e "$root/in/failed/logo.png.reason" ] && break
    sleep 0.1
done
kill -TERM "$watcher"
wait "$watcher" || fail "watch of a PDF and a PNG: exit $?"
watcher=
cmp -s "$root/bill.pdf" "$root/spool/Laser/job-0003.pdf" || fail "the PDF was not passed on as it is"
grep -q "is a PNG picture, not printer data" "$root/in/failed/logo.png.reason" 2> /dev/null \
    || fail "the PNG: $(cat "$root/log")"
[ ! -e "$root/spool/Laser/job-0004.pdf" ] || fail "the PNG was printed"
[ "$status" = 0 ] && echo "ok: the capture folder prints what vm003 print prints"
exit $status
