#!/usr/bin/env bash
# `vm003 watch --print` started again over what a killed run left half-printed: files
# claimed in .work/claimed with the CUPS job number kept in .work/tickets, as a kill
# leaves them at each step of handing a job over. CUPS is asked about each job:
# - created.prn: its job was created and the kill came before the document was sent:
#   that job must be cancelled (never to print) and the file printed once, anew;
# - received.prn: its document reached CUPS before the kill: not printed again;
# - forgotten.prn: CUPS knows no such job: it may have printed, so it goes to failed/
#   with that reason rather than out a second time.
# Runs under scripts/cups-test.sh --jobs (CUPS_SERVER, VM003_TEST_JOBS).
# Usage: watch_recovery.sh VM003 QUEUE
set -u
vm003=$1 queue=$2
jobs=${VM003_TEST_JOBS:?run under scripts/cups-test.sh --jobs}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root" TMPDIR="$root"
in=$root/in
mkdir -p "$in/.work/claimed" "$in/.work/tickets"
status=0
fail() { echo "FAIL: $*"; status=1; }
bill() { printf '\033@%s BILL\r\nGoods 12 x 4.50 = 54.00\r\n\f' "$1"; }

cat > "$root/create.test" << 'EOF'
{
  OPERATION Create-Job
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR name job-name created.prn
  STATUS successful-ok
  DISPLAY job-id
}
EOF
cat > "$root/state.test" << 'EOF'
{
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $ENV[JOB]
  ATTR name requesting-user-name $user
  DISPLAY job-state
}
EOF
printer=ipp://$CUPS_SERVER/printers/$queue
created=$(ipptool -tv "$printer" "$root/create.test" | sed -n 's/^ *job-id (integer) = //p')
[ -n "$created" ] || { echo "FAIL: no job could be created"; exit 1; }
bill RECEIVED > "$root/received.prn"
received=$(lp -d "$queue" "$root/received.prn" | sed -n 's/^request id is .*-\([0-9]*\) .*/\1/p')
[ -n "$received" ] || { echo "FAIL: lp took no job"; exit 1; }
for _ in $(seq 100); do
    [ -n "$(ls "$jobs")" ] && break
    sleep 0.1
done

for name in created received forgotten; do
    bill "${name^^}" > "$in/.work/claimed/$name.prn"
done
printf '{"cups":"%s","job":%s}\n' "$queue" "$created" > "$in/.work/tickets/created.prn"
printf '{"cups":"%s","job":%s}\n' "$queue" "$received" > "$in/.work/tickets/received.prn"
printf '{"cups":"%s","job":%s}\n' "$queue" 9999 > "$in/.work/tickets/forgotten.prn"

"$vm003" watch "$in" --print "$queue" 2> "$root/log" &
watcher=$!
for _ in $(seq 300); do
    [ -z "$(ls -A "$in/.work/claimed")" ] && break
    sleep 0.1
done
# The one job there should be now, and time for a second that should not be.
for _ in $(seq 300); do
    [ "$(ls "$jobs" | wc -l)" -ge 2 ] && break
    sleep 0.1
done
sleep 2
kill -TERM "$watcher"
wait "$watcher" || fail "the watcher exited $?"

[ "$(ls "$in/done")" = "$(printf 'created.prn\nreceived.prn')" ] || fail "done/ holds: $(ls "$in/done")"
[ "$(ls "$in/failed")" = "$(printf 'forgotten.prn\nforgotten.prn.reason')" ] || fail "failed/ holds: $(ls "$in/failed")"
grep -q "it may have been printed: .*CUPS no longer knows job 9999 on $queue" "$in/failed/forgotten.prn.reason" \
    || fail "the reason: $(cat "$in/failed/forgotten.prn.reason")"
[ "$(ls "$jobs" | wc -l)" = 2 ] || fail "$(ls "$jobs" | wc -l) jobs reached the printer, not 2 (the lp job and created.prn anew)"
grep -lq "RECEIVED BILL" "$jobs"/* || fail "the lp job did not arrive"
[ "$(for job in "$jobs"/*; do pdftotext "$job" - 2> /dev/null; done | grep -c "CREATED BILL")" = 1 ] \
    || fail "created.prn was not printed once as a PDF"
JOB=$created ipptool -tv "$printer" "$root/state.test" | grep -q "job-state (enum) = canceled" \
    || fail "the job created without its document was not cancelled"
grep -q "^received.prn: handed to the printer before the restart; moved to done/$" "$root/log" \
    || fail "no line for received.prn"
grep -q "^created.prn (its job never reached the printer before the restart): sent 1 page to $queue; moved to done/$" \
    "$root/log" || fail "no line for created.prn"
[ "$status" = 0 ] || { echo "--- log"; cat "$root/log"; }
[ "$status" = 0 ] && echo "ok: a restart printed the unsent job once, the sent one not again, the unknown one not at all"
exit $status
