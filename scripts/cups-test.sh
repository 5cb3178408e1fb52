#!/usr/bin/env bash
# Integration test of raw printing through a real CUPS scheduler.
#
#   scripts/cups-test.sh [--queue NAME] [--filter BINARY MIMEDIR --ppd PPD]
#                        [--pdf-pages N] [--pdf-size "W x H"] [--pdf-text] EXPECTED COMMAND [ARGS...]
#   scripts/cups-test.sh [--queue NAME] --jobs COMMAND [ARGS...]
#
# Starts a private cupsd (its own configuration and state in a temporary folder,
# listening only on a free loopback port, no browsing, no sharing), adds a raw queue
# NAME (default vm003-raw, also the default destination) whose device is
# socket://127.0.0.1:PORT2, where a small listener records every byte it receives.
# Then runs COMMAND with CUPS_SERVER=127.0.0.1:PORT exported (and VM003_SPOOL_DIR
# unset, VM003_ROOT in the temporary folder), waits up to 30 s for the job to reach the
# listener, and compares the recorded bytes with the file EXPECTED; with --pdf-text the
# bytes must instead be a PDF whose text (pdftotext) holds the text EXPECTED, with N pages
# of W x H points when those are given. --filter installs the filter BINARY and the MIME
# files of MIMEDIR into the scheduler's own ServerBin and DataDir (beside the system's
# filters and types), and --ppd makes the queue one with that PPD instead of a raw one.
# With --jobs the command itself judges what arrived: the listener keeps each connection
# (each job) apart as a file in the folder VM003_TEST_JOBS names to the command, and the
# command's exit status is the verdict.
# Prints PASS or FAIL; exit status 0 on PASS. Everything it starts is stopped on exit.
set -euo pipefail

queue=vm003-raw
pdf_text=
pdf_pages=
pdf_size=
filter=
mime_dir=
ppd=
jobs=
while [ $# -gt 0 ]; do
  case $1 in
    --queue) queue=$2; shift 2 ;;
    --filter) filter=$2; mime_dir=$3; shift 3 ;;
    --ppd) ppd=$2; shift 2 ;;
    --pdf-text) pdf_text=1; shift ;;
    --pdf-pages) pdf_pages=$2; shift 2 ;;
    --pdf-size) pdf_size=$2; shift 2 ;;
    --jobs) jobs=1; shift ;;
    *) break ;;
  esac
done
if [ $# -lt $((jobs ? 1 : 2)) ]; then
  echo "usage: $0 [--queue NAME] EXPECTED COMMAND [ARGS...]" >&2
  exit 2
fi
expected=
if [ -z "$jobs" ]; then
  expected=$1
  shift
fi

cupsd_bin=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin_bin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
server_bin=/usr/lib/cups
[ -d "$server_bin" ] || server_bin=$(dirname "$(dirname "$(find /usr/lib* -path '*/cups/backend/socket' -print -quit)")")

work=$(mktemp -d "${TMPDIR:-/tmp}/vm003-cups-XXXXXX")
cupsd_pid=
listener_pid=
cleanup() {
  set +e
  for pid in $cupsd_pid $listener_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work/log/error_log" "$work/listener.log"; do
    [ -s "$log" ] && { echo "--- $log (last lines)"; tail -n 40 "$log"; }
  done
  exit 1
}

# The scheduler drops its rights to run the backend: the folders must be reachable.
chmod 755 "$work"
mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/run" "$work/log" "$work/root"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=$(free_port)

# The printer: accept one connection at a time and append what arrives to a file; the
# port goes to a file once the socket listens.
mkdir "$work/jobs"
python3 - "$work/received.bin" "$work/listener.port" "$work/jobs" > "$work/listener.log" 2>&1 <<'EOF' &
import socket, sys
out_path, port_path, jobs_path = sys.argv[1], sys.argv[2], sys.argv[3]
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(4)
with open(port_path + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
import os
os.rename(port_path + ".tmp", port_path)
count = 0
while True:
    conn, _ = server.accept()
    received = bytearray()
    while True:
        chunk = conn.recv(65536)
        if not chunk:
            break
        received += chunk
    conn.close()
    with open(out_path, "ab") as f:
        f.write(received)
    count += 1
    with open("%s/.%04d.part" % (jobs_path, count), "wb") as f:
        f.write(received)
    os.rename("%s/.%04d.part" % (jobs_path, count), "%s/%04d.bin" % (jobs_path, count))
    open(out_path + ".done", "w").close()
EOF
listener_pid=$!
for _ in $(seq 100); do
  [ -s "$work/listener.port" ] && break
  sleep 0.1
done
[ -s "$work/listener.port" ] || fail "the listener did not start"
printer_port=$(cat "$work/listener.port")

if [ "$(id -u)" -eq 0 ]; then
  if id lp >/dev/null 2>&1; then run_user=lp; else run_user=daemon; fi
  run_group=$(id -gn "$run_user")
else
  run_user=$(id -un)
  run_group=$(id -gn)
fi

cat > "$work/etc/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
# With a filter of our own: the system's server programs and data, and ours beside them.
data_dir=/usr/share/cups
if [ -n "$filter" ]; then
  mkdir -p "$work/serverbin/filter" "$work/data/mime"
  for entry in "$server_bin"/*; do
    [ "$(basename "$entry")" = filter ] || ln -s "$entry" "$work/serverbin/"
  done
  ln -s "$server_bin"/filter/* "$work/serverbin/filter/"
  cp "$filter" "$work/serverbin/filter/"
  for entry in "$data_dir"/*; do
    [ "$(basename "$entry")" = mime ] || ln -s "$entry" "$work/data/"
  done
  cp "$data_dir"/mime/* "$mime_dir"/*.types "$mime_dir"/*.convs "$work/data/mime/"
  chmod -R go-w "$work/serverbin" "$work/data"
  server_bin=$work/serverbin
  data_dir=$work/data
fi

cat > "$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/run
ServerBin $server_bin
DataDir $data_dir
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
User $run_user
Group $run_group
SystemGroup $(id -gn)
Printcap $work/run/printcap
EOF

"$cupsd_bin" -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
server="127.0.0.1:$port"
ready=
for _ in $(seq 100); do
  if ! kill -0 "$cupsd_pid" 2>/dev/null; then fail "cupsd stopped at start"; fi
  if lpstat -h "$server" -r 2>/dev/null | grep -q "is running"; then ready=1; break; fi
  sleep 0.1
done
[ -n "$ready" ] || fail "cupsd did not answer on $server"

# A raw queue: no driver, the bytes go to the device as they are; or one with a PPD.
model=()
[ -n "$ppd" ] && model=(-P "$ppd")
"$lpadmin_bin" -h "$server" -p "$queue" -E -v "socket://127.0.0.1:$printer_port" -o printer-is-shared=false \
  "${model[@]}" > "$work/lpadmin.log" 2>&1 || { cat "$work/lpadmin.log"; fail "lpadmin could not add $queue"; }
"$lpadmin_bin" -h "$server" -d "$queue" >> "$work/lpadmin.log" 2>&1 || fail "lpadmin could not make $queue the default"

status=0
env -u VM003_SPOOL_DIR CUPS_SERVER="$server" VM003_ROOT="$work/root" VM003_TEST_JOBS="$work/jobs" "$@" || status=$?
[ "$status" -eq 0 ] || fail "the command exited with status $status: $*"
if [ -n "$jobs" ]; then
  echo "PASS: $queue received $(ls "$work/jobs" | wc -l) jobs, as the command expected"
  exit 0
fi

# The socket backend makes its first try as soon as the scheduler starts the job.
for _ in $(seq 300); do
  [ -e "$work/received.bin.done" ] && break
  sleep 0.1
done
[ -e "$work/received.bin.done" ] || fail "nothing reached the printer within 30 s"

if [ -n "$pdf_text" ]; then
  head -c 5 "$work/received.bin" | grep -q '%PDF-' || fail "the printer received no PDF"
  pdftotext "$work/received.bin" "$work/received.txt" || fail "the PDF the printer received cannot be read"
  grep -qF "$expected" "$work/received.txt" || fail "the printed PDF lacks \"$expected\": $(head -c 300 "$work/received.txt")"
  info=$(pdfinfo "$work/received.bin")
  [ -z "$pdf_pages" ] || grep -q "^Pages: *$pdf_pages\$" <<< "$info" || fail "the printed PDF is not $pdf_pages pages: $info"
  [ -z "$pdf_size" ] || grep -q "^Page size: *$pdf_size" <<< "$info" || fail "the printed PDF is not $pdf_size: $info"
  echo "PASS: $queue received a PDF of $(wc -c < "$work/received.bin") bytes with \"$expected\""
elif cmp -s "$work/received.bin" "$expected"; then
  echo "PASS: $queue received $(wc -c < "$expected") bytes as expected"
else
  echo "--- expected"; od -An -c "$expected" | head -n 20
  echo "--- received"; od -An -c "$work/received.bin" | head -n 20
  fail "the bytes that reached the printer differ from $expected"
fi
