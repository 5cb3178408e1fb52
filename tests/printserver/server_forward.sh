#!/usr/bin/env bash
# Run by scripts/cups-test.sh --jobs (a private cupsd whose raw queue vm003-raw records
# each job it prints in $VM003_TEST_JOBS): the server's printer "bills" sends the
# rendered PDF to the CUPS queue, "lq" the bytes untouched (raw:cups:vm003-raw); and a
# Linux client adds the server with `lpadmin -m everywhere` as the README tells and
# prints the bill raw, which the server keeps in its archive; `vm003 archive reprint`
# sends a kept job to the queue again.
# Usage: server_forward.sh VM003
set -euo pipefail

vm003=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bill=$repo/examples/sample-bill.prn
jobs=$VM003_TEST_JOBS
work=$(mktemp -d)
. "$here/server-lib.sh"
trap 'stop_server; rm -rf "$work"' EXIT

wait_jobs() {
    for _ in $(seq 1 300); do
        [ "$(find "$jobs" -name '*.bin' | wc -l)" -ge "$1" ] && return 0
        sleep 0.1
    done
    echo "FAIL: the CUPS queue printed $(find "$jobs" -name '*.bin' | wc -l) jobs, not $1"
    return 1
}

start_server fwd --printer bills=cups:vm003-raw --printer lq=raw:cups:vm003-raw
grep -q "printer lq: .*raw socket port $((raw + 1)), to raw:cups:vm003-raw" "$work/fwd/out.txt" \
    || { echo "FAIL: the second printer is not on the next port"; cat "$work/fwd/out.txt"; exit 1; }

# Rendered: the PDF of the bill, its 2 pages, every line.
cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
wait_jobs 1
rendered=$(ls "$jobs"/*.bin | head -1)
head -c 5 "$rendered" | grep -q '%PDF-' || { echo "FAIL: the queue got no PDF"; exit 1; }
[ "$(pdfinfo "$rendered" | awk '/^Pages:/ { print $2 }')" = 2 ] || { echo "FAIL: the PDF is not 2 pages"; exit 1; }
check_bill_pdf "$rendered" "$bill"

# Raw pass-through: the bytes as they came.
cat "$bill" > "/dev/tcp/127.0.0.1/$((raw + 1))"
wait_jobs 2
cmp "$bill" "$(ls "$jobs"/*.bin | sed -n 2p)" || { echo "FAIL: the raw job did not arrive byte for byte"; exit 1; }
wait_pdfs "$work/fwd/archive" 2

# A Linux PC adds the server as an IPP Everywhere printer and prints the bill raw.
lpadmin -p officebills -E -v "ipp://127.0.0.1:$port/ipp/print/bills" -m everywhere
lp -d officebills -o raw "$bill" > /dev/null
wait_pdfs "$work/fwd/archive" 3
check_bill_pdf "$(ls -t "$work/fwd/archive"/*.pdf | head -1)" "$bill"
wait_jobs 3

# The first job printed again from the archive, to the CUPS queue: its PDF as kept.
"$vm003" archive reprint 1 --printer vm003-raw --archive "$work/fwd/archive" | grep -q '^Sent job 1 ' \
    || { echo "FAIL: vm003 archive reprint did not send the job"; exit 1; }
wait_jobs 4
cmp "$(ls -tr "$work/fwd/archive"/*.pdf | head -1)" "$(ls "$jobs"/*.bin | sed -n 4p)" \
    || { echo "FAIL: the reprint is not the archived PDF"; exit 1; }
if "$vm003" archive reprint 99 --printer vm003-raw --archive "$work/fwd/archive" 2> "$work/err.txt"; then
    echo "FAIL: a job the archive lacks was printed"
    exit 1
fi
grep -q "holds no job 99" "$work/err.txt" || { echo "FAIL: the missing job is not named"; exit 1; }
echo PASS
