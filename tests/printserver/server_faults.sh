#!/usr/bin/env bash
# The print server under faults: 20 senders of 50 jobs each at once (1,000 PDFs, each
# once); kill -9 while jobs come in, then a restart (every acknowledged job kept, none
# twice); connections cut mid-job (aborted jobs, no PDF); an archive on a full disk (the
# job fails with a message, the earlier jobs stay, the next job after space is freed is
# kept). Usage: server_faults.sh VM003 — exits 77 (skipped) without ipptool or python3.
set -euo pipefail

vm003=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bill=$repo/examples/sample-bill.prn
for tool in ipptool python3; do
    command -v $tool > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
. "$here/server-lib.sh"
trap 'stop_server; rm -rf "$work"' EXIT

# The markers the archive's jobs hold, a line each, as many times as kept.
kept_markers() {
    python3 - "$1/archive.sqlite" <<'PY'
import re, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for (text,) in db.execute("SELECT text FROM job_text"):
    for marker in re.findall(r"MARKER-[0-9-]+", text):
        print(marker)
PY
}

# --- 20 senders x 50 jobs on the raw socket.
start_server busy
python3 - "$raw" "$bill" <<'PY'
import socket, sys, threading
port, bill = int(sys.argv[1]), open(sys.argv[2], "rb").read()
failures = []
def sender(s):
    for j in range(50):
        job = bill + f"\r\nMARKER-{s}-{j}\r\n\f".encode()
        for attempt in range(100):
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=60) as c:
                    c.sendall(job)
                break
            except OSError as error:
                last = error
        else:
            failures.append(f"{s}-{j}: {last}")
threads = [threading.Thread(target=sender, args=(s,)) for s in range(20)]
for t in threads: t.start()
for t in threads: t.join()
if failures:
    sys.exit("FAIL: jobs not sent: " + ", ".join(failures[:5]))
PY
wait_pdfs "$work/busy/archive" 1000
sleep 1
kept_markers "$work/busy/archive" | sort > "$work/busy.kept"
python3 -c 'print("\n".join(sorted(f"MARKER-{s}-{j}" for s in range(20) for j in range(50))))' > "$work/busy.sent"
diff "$work/busy.sent" "$work/busy.kept" > /dev/null \
    || { echo "FAIL: the archive does not hold each of the 1,000 jobs once"; diff "$work/busy.sent" "$work/busy.kept" | head; exit 1; }
[ "$(find "$work/busy/archive" -name '*.pdf' | wc -l)" = 1000 ] || { echo "FAIL: not 1,000 PDFs"; exit 1; }
stop_server

# --- kill -9 while IPP jobs come in, then a restart on the same state.
start_server killed
uri=ipp://127.0.0.1:$port/ipp/print/bills
for n in $(seq 1 40); do
    { cat "$bill"; printf '\r\nMARKER-%d\r\n' "$n"; } > "$work/job$n.prn"
done
(
    for n in $(seq 1 40); do
        if ipptool -T 10 -f "$work/job$n.prn" -d filetype=application/vnd.epson.escp "$uri" print-job.test \
            > /dev/null 2>&1; then
            echo "MARKER-$n"
        fi
    done > "$work/acknowledged"
) &
sender=$!
wait_pdfs "$work/killed/archive" 10
kill -KILL "$server_pid"
wait "$server_pid" 2> /dev/null || true
server_pid=
wait "$sender" || true
acknowledged=$(wc -l < "$work/acknowledged")
[ "$acknowledged" -ge 10 ] || { echo "FAIL: only $acknowledged jobs were acknowledged before the kill"; exit 1; }
# The same state and ports, as systemd starts it again.
"$vm003" server --listen 127.0.0.1 --port "$port" --raw-port "$raw" --state "$work/killed" \
    > "$work/killed/out2.txt" 2> "$work/killed/log2.txt" &
server_pid=$!
wait_pdfs "$work/killed/archive" "$acknowledged"
sleep 2
kept_markers "$work/killed/archive" | sort > "$work/killed.kept"
if [ -n "$(uniq -d "$work/killed.kept")" ]; then
    echo "FAIL: jobs kept twice after the restart: $(uniq -d "$work/killed.kept" | tr '\n' ' ')"
    exit 1
fi
missing=$(sort "$work/acknowledged" | comm -23 - "$work/killed.kept")
[ -z "$missing" ] || { echo "FAIL: acknowledged jobs lost in the kill: $missing"; exit 1; }
stop_server

# --- connections cut mid-job: an RST after half the bill.
start_server cut
python3 - "$raw" "$bill" <<'PY'
import socket, struct, sys, time
port, bill = int(sys.argv[1]), open(sys.argv[2], "rb").read()
for _ in range(3):
    c = socket.create_connection(("127.0.0.1", port))
    c.sendall(bill[: len(bill) // 2])
    time.sleep(0.3)
    c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    c.close()
    time.sleep(0.3)
PY
cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
wait_pdfs "$work/cut/archive" 1
sleep 1
[ "$(find "$work/cut/archive" -name '*.pdf' | wc -l)" = 1 ] || { echo "FAIL: a cut job left a PDF"; ls "$work/cut/archive"; exit 1; }
completed_jobs_test "$work/aborted.test" "Completed jobs" job-id,job-state
ipptool -tv "ipp://127.0.0.1:$port/ipp/print/bills" "$work/aborted.test" > "$work/cut.txt"
[ "$(grep -c 'job-state (enum) = aborted' "$work/cut.txt")" = 3 ] \
    || { echo "FAIL: the 3 cut jobs are not aborted"; grep job-state "$work/cut.txt"; exit 1; }
stop_server

# --- the archive on a full disk, in a mount namespace of its own.
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2> /dev/null; then
    export vm003 bill work here
    unshare --mount --propagation private bash -euo pipefail -c '
        . "$here/server-lib.sh"
        trap stop_server EXIT
        mkdir "$work/small"
        mount -t tmpfs -o size=2m tmpfs "$work/small"
        start_server full --archive "$work/small"
        cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
        wait_pdfs "$work/small" 1
        first=$(ls "$work/small"/*.pdf)
        sum=$(md5sum < "$first")
        dd if=/dev/zero of="$work/small/filler" bs=4k 2> /dev/null || true
        cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
        for _ in $(seq 1 100); do
            grep -q "Job 2.*archive" "$work/full/log.txt" && break
            sleep 0.1
        done
        grep "Job 2" "$work/full/log.txt" | grep -q "No space left on device" \
            || { echo "FAIL: the job on a full disk does not say so"; grep "Job 2" "$work/full/log.txt"; exit 1; }
        [ "$(md5sum < "$first")" = "$sum" ] || { echo "FAIL: the earlier PDF changed"; exit 1; }
        [ -z "$(find "$work/small" -name ".incoming*")" ] || { echo "FAIL: a half PDF was left"; exit 1; }
        rm "$work/small/filler"
        cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
        wait_pdfs "$work/small" 2
        "$vm003" archive search --archive "$work/small" VELMORA | wc -l | grep -qx 2 \
            || { echo "FAIL: the archive does not hold the 2 jobs kept"; exit 1; }
    '
else
    echo "no private mount namespace: the full disk is not tried"
fi
echo PASS
