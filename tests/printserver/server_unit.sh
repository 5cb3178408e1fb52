#!/usr/bin/env bash
# The print server's systemd unit, as systemd starts it: $SERVER_ARGS split at blanks,
# the command found by name, the state in the StateDirectory (here a temporary folder
# in its place). The command it makes must take a bill on the raw socket into the archive
# and stop cleanly on SIGTERM. Where systemd-analyze is installed, it verifies the unit.
# Usage: server_unit.sh VM003 UNIT
set -euo pipefail
vm003=$(realpath "$1") unit=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
. "$here/server-lib.sh"
trap 'stop_server; rm -rf "$work"' EXIT

key() { sed -n "s/^$1=//p" "$unit"; }
[ "$(key StateDirectory)" = vm003-server ] || { echo "FAIL: StateDirectory is $(key StateDirectory)"; exit 1; }
[ "$(key Restart)" = on-failure ] || { echo "FAIL: the unit is not started again after a failure"; exit 1; }
[ "$(key WantedBy)" = multi-user.target ] || { echo "FAIL: the unit is not for the system"; exit 1; }
read -r -a exec <<< "$(key ExecStart)"
[ "${exec[0]}" = vm003 ] || { echo "FAIL: ExecStart names ${exec[0]}, not the command found by name"; exit 1; }
port=$(free_ports 1)
raw=$(free_ports 2)
SERVER_ARGS="--listen 127.0.0.1 --port $port --raw-port $raw"
command=("$vm003")
for word in "${exec[@]:1}"; do
    case $word in
        '$SERVER_ARGS') read -r -a args <<< "$SERVER_ARGS"; command+=("${args[@]}") ;;
        /var/lib/vm003-server) command+=("$work/state") ;;
        *) command+=("$word") ;;
    esac
done
"${command[@]}" > "$work/out.txt" 2> "$work/log.txt" &
server_pid=$!
for _ in $(seq 1 100); do
    grep -q '^archive:' "$work/out.txt" 2> /dev/null && break
    sleep 0.1
done
grep -q "^archive: $work/state/archive\$" "$work/out.txt" || { echo "FAIL: the archive is not in the state"; cat "$work/out.txt" "$work/log.txt"; exit 1; }
cat "$repo/examples/sample-bill.prn" > "/dev/tcp/127.0.0.1/$raw"
wait_pdfs "$work/state/archive" 1
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
server_pid=
[ "$status" = 0 ] || { echo "FAIL: the server stopped with status $status on SIGTERM"; exit 1; }
if command -v systemd-analyze > /dev/null; then
    sed "s|^ExecStart=vm003|ExecStart=$vm003|" "$unit" > "$work/vm003-server.service"
    # The manual page is installed with the package, not here.
    systemd-analyze verify "$work/vm003-server.service" 2>&1 | grep -v "man vm003-server(1)" | grep . \
        && { echo "FAIL: systemd-analyze finds fault with the unit"; exit 1; }
fi
echo PASS
