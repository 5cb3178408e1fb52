#!/usr/bin/env bash
# `vm003 watch` as a DOS program's capture folder meets it: 50 print files dropped while
# it runs (five before it starts, some written slowly in pieces, some moved in from a
# hidden temporary name, some while it is down, one under a name of 252 bytes), one that
# cannot be converted (a sparse file beyond the 2 GB a print file may have), a link to a
# file only its owner may read, a clean stop with SIGTERM and a SIGKILL in the middle of
# a job. Then every good file must have come out exactly once (49 PDFs, or 49 jobs at
# the printer), the bad one and the link be in failed/ with their reasons, and nothing
# be lost. First, a missing capture folder is made, and one that cannot be made refused.
# Usage: watch_folder.sh VM003 pdf
#        watch_folder.sh VM003 print QUEUE   (under scripts/cups-test.sh --jobs, which
#                                             names the folder of the jobs received)
# Exits 77 (skipped) without poppler-utils.
set -u
vm003=$1 mode=$2 queue=${3:-}
command -v pdftotext > /dev/null || { echo "SKIP: pdftotext is missing (poppler-utils)"; exit 77; }
root=$(mktemp -d)
watcher=
cleanup() {
    [ -n "$watcher" ] && kill -KILL "$watcher" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$root"
}
trap cleanup EXIT
export VM003_ROOT="$root/root" HOME="$root" TMPDIR="$root"
in=$root/in out=$root/out
mkdir -p "$in"
status=0
writers=()
fail() { echo "FAIL: $*"; status=1; }

if [ "$mode" = pdf ]; then
    target=(--pdf "$out")
else
    target=(--print "$queue" --render)
    jobs=${VM003_TEST_JOBS:?run under scripts/cups-test.sh --jobs}
fi

# bill N: a one-form bill that names its number; bill N FORMS: a longer one.
bill() {
    printf '\033@\033ECAPTURED BILL\033F\r\n'
    for ((form = 1; form <= ${2:-1}; form++)); do
        printf 'Bill number %03d form %d\r\nGoods 12 x 4.50 = 54.00\r\n\f' "$1" "$form"
    done
}
drop() { bill "$1" > "$in/job-$(printf %03d "$1").prn"; }
# In three pieces through one descriptor, a pause between them: closed only at the end.
drop_slowly() {
    local name
    name=$in/job-$(printf %03d "$1").prn
    { bill "$1" | head -c 10; sleep 0.4; bill "$1" | tail -c +11 | head -c 20; sleep 0.4; bill "$1" | tail -c +31; } > "$name" &
    writers+=($!)
}
# Under a name so long that the files named after it would not fit in 255 bytes.
long_name=job-019-$(printf 'x%.0s' $(seq 240)).prn
drop_long() { bill "$1" > "$in/$long_name"; }
drop_moved() { bill "$1" > "$in/.job-$1.tmp" && mv "$in/.job-$1.tmp" "$in/job-$(printf %03d "$1").prn"; }
start() {
    "$vm003" watch "$in" "${target[@]}" 2>> "$root/log" &
    watcher=$!
}
# settle: wait (up to 60 s) until no file waits in the folder or in .work/claimed.
settle() {
    for _ in $(seq 600); do
        if [ -z "$(find "$in" -maxdepth 1 -type f -name 'job-*')" ] && [ -z "$(ls -A "$in/.work/claimed" 2> /dev/null)" ]; then
            return 0
        fi
        sleep 0.1
    done
    fail "files still wait after 60 s: $(ls "$in" "$in/.work/claimed")"
}

# A fresh home: the capture folder and the output folder are made.
"$vm003" watch "$root/fresh/capture" --pdf "$root/fresh/bills" 2> "$root/fresh.log" &
watcher=$!
for _ in $(seq 100); do
    [ -d "$root/fresh/capture/done" ] && break
    sleep 0.1
done
kill -TERM "$watcher"
wait "$watcher"
code=$?
watcher=
[ "$code" = 0 ] && [ -d "$root/fresh/bills" ] || fail "a missing capture folder: exit $code: $(cat "$root/fresh.log")"
printf 'a file\n' > "$root/plain"
"$vm003" watch "$root/plain/capture" --pdf "$out" 2> "$root/plain.log"
code=$?
[ "$code" = 2 ] && grep -qx "Error: the capture folder $root/plain/capture does not exist and cannot be made: Not a directory" "$root/plain.log" \
    || fail "a folder that cannot be made: exit $code: $(cat "$root/plain.log")"

printf 'kept\r\n' > "$in/notes.tmp"
for n in 1 2 3 4; do drop $n; done
drop_slowly 5
start
for n in $(seq 6 12); do drop $n; done
for n in 13 14 15; do drop_slowly $n; done
for n in 16 17 18; do drop_moved $n; done
truncate -s 3G "$in/bad.prn"
bill 999 > "$root/secret" && chmod 600 "$root/secret"
ln -s "$root/secret" "$in/secret.prn"
drop_long 19
drop 20
drop_slowly 21
sleep 0.2

# A clean stop while files still arrive; five come while no one watches. Sent once it
# watches (on a loaded machine it may still be starting), as before it SIGTERM ends it
# as any program.
for _ in $(seq 100); do
    grep -q "^Watching" "$root/log" && break
    sleep 0.1
done
kill -TERM "$watcher"
wait "$watcher"
code=$?
watcher=
[ "$code" = 0 ] || fail "SIGTERM: exit $code"
for n in 22 23 24 25 26; do drop $n; done
start
for n in $(seq 27 29); do drop $n; done
drop_slowly 31
# A long job, killed while it is being handled: it must come out once all the same. Long
# enough (half a second of converting or more) for the kill to land in the middle.
long_forms=40000
bill 30 $long_forms > "$in/.job-30.tmp" && mv "$in/.job-30.tmp" "$in/job-030.prn"
for _ in $(seq 200); do
    [ -e "$in/.work/claimed/job-030.prn" ] && break
    sleep 0.05
done
[ -e "$in/.work/claimed/job-030.prn" ] || fail "job-030.prn was never taken"
kill -KILL "$watcher"
wait "$watcher" 2> /dev/null
watcher=
for n in $(seq 32 35); do drop $n; done
drop_slowly 36
start
for n in $(seq 37 44); do drop $n; done
for n in 45 46; do drop_slowly $n; done
for n in $(seq 47 49); do drop_moved $n; done
wait "${writers[@]}"
settle
kill -TERM "$watcher"
wait "$watcher"
code=$?
watcher=
[ "$code" = 0 ] || fail "the last SIGTERM: exit $code"
grep -q "^Stopped watching $in" "$root/log" || fail "no word of the stop: $(tail -n 3 "$root/log")"

# What came out: the bill numbers of the PDFs (or of the jobs the printer received).
if [ "$mode" = pdf ]; then
    made=("$out"/*.pdf)
else
    for _ in $(seq 300); do
        [ "$(find "$jobs" -type f | wc -l)" -ge 49 ] && break
        sleep 0.1
    done
    made=("$jobs"/*)
fi
[ "${#made[@]}" = 49 ] || fail "${#made[@]} PDFs came out, not 49"
for pdf in "${made[@]}"; do
    pdftotext "$pdf" - | sed -n 's/^Bill number \([0-9]*\) form 1$/\1/p'
done | sort > "$root/numbers"
seq -f %03g 1 49 > "$root/wanted"
if ! cmp -s "$root/numbers" "$root/wanted"; then
    fail "the bills that came out are not 1 to 49, each once: $(diff "$root/wanted" "$root/numbers" | grep '^[<>]' | tr '\n' ' ')"
fi
long=$(for pdf in "${made[@]}"; do pdftotext "$pdf" - | grep -q "Bill number 030 form $long_forms$" && echo "$pdf"; done)
[ -n "$long" ] || fail "the long job did not come out whole"

# Where the files went: every good one in done/, the bad one in failed/ with its reason.
[ "$(ls "$in/done" | wc -l)" = 49 ] || fail "done/ holds $(ls "$in/done" | wc -l) files, not 49"
[ "$(ls "$in/failed")" = "$(printf 'bad.prn\nbad.prn.reason\nsecret.prn\nsecret.prn.reason')" ] \
    || fail "failed/ holds: $(ls "$in/failed")"
grep -q "bad.prn is larger than 2 GB" "$in/failed/bad.prn.reason" \
    || fail "the reason: $(cat "$in/failed/bad.prn.reason")"
grep -qx "Error: $in/secret.prn is a symbolic link, not a regular file" "$in/failed/secret.prn.reason" \
    || fail "the link's reason: $(cat "$in/failed/secret.prn.reason")"
[ "$(ls "$in")" = "$(printf 'done\nfailed\nnotes.tmp')" ] || fail "left in the folder: $(ls "$in")"
[ -z "$(find "$in/.work" -mindepth 2)" ] || fail ".work is not empty: $(find "$in/.work" -mindepth 2)"
[ "$mode" = pdf ] && [ -n "$(ls -A "$out" | grep -v '\.pdf$')" ] && fail "$out holds more than PDFs: $(ls -A "$out")"
grep -q "^job-030.prn (unfinished before the restart): " "$root/log" || fail "the killed job was not taken up again"
grep -q "^bad.prn: failed: Error 7: $in/bad.prn is larger than 2 GB" "$root/log" || fail "no line for bad.prn"
for n in $(seq -f %03g 1 49 | grep -vx '030\|019'); do
    grep -q "^job-$n.prn: .*; moved to done/$" "$root/log" || fail "no line for job-$n.prn"
done
grep -q "^$long_name (as job-019-x\{226\}.prn): .*; moved to done/$" "$root/log" || fail "no line for the long name"
[ "$status" = 0 ] || { echo "--- log"; cat "$root/log"; }
[ "$status" = 0 ] && echo "ok: 49 bills came out once each, bad.prn failed with its reason, nothing lost"
exit $status
