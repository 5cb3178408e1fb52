#!/usr/bin/env bash
# The Samba print share of examples/samba/smb.conf, on a private smbd on 127.0.0.1: a
# job printed to it with smbclient (as Windows prints after NET USE LPT1:) arrives in the
# archive as the same PDF as the same bill sent to the raw socket.
# Usage: server_samba.sh VM003 — exits 77 (skipped) without smbd, smbclient or ipptool.
set -euo pipefail

vm003=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bill=$repo/examples/sample-bill.prn
smbd=$(command -v smbd || echo /usr/sbin/smbd)
for tool in "$smbd" smbclient ipptool pdftotext; do
    command -v "$tool" > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
chmod 755 "$work"
. "$here/server-lib.sh"
smbd_pid=
stop_smbd() {
    [ -n "$smbd_pid" ] || return 0
    kill "$smbd_pid" 2> /dev/null || true
    for _ in $(seq 1 50); do
        kill -0 "$smbd_pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -KILL "$smbd_pid" 2> /dev/null || true
    wait "$smbd_pid" 2> /dev/null || true
}
trap 'stop_server; stop_smbd; rm -rf "$work"' EXIT

start_server smb
smb_port=$(free_ports 1)
mkdir -p "$work/samba/"{private,lock,state,cache,pid,log} "$work/samba/spool"
chmod 1777 "$work/samba/spool"
# The example's share, its server port and paths made this test's; the [global] lines
# that keep smbd to itself added.
{
    cat <<CONF
[global]
   smb ports = $smb_port
   interfaces = 127.0.0.1
   bind interfaces only = yes
   private dir = $work/samba/private
   lock directory = $work/samba/lock
   state directory = $work/samba/state
   cache directory = $work/samba/cache
   pid directory = $work/samba/pid
   ncalrpc dir = $work/samba/ncalrpc
   log file = $work/samba/log/%m.log
   server role = standalone server
   passdb backend = tdbsam:$work/samba/private/passdb.tdb
CONF
    sed -e '/^\[global\]/d' -e "s|/var/spool/samba|$work/samba/spool|" -e "s|127.0.0.1:8631|127.0.0.1:$port|" \
        "$repo/examples/samba/smb.conf"
} > "$work/samba/smb.conf"
setsid "$smbd" --foreground --no-process-group --configfile="$work/samba/smb.conf" > "$work/samba/smbd.out" 2>&1 &
smbd_pid=$!
for _ in $(seq 1 100); do
    smbclient -N -p "$smb_port" -L 127.0.0.1 > /dev/null 2>&1 && break
    kill -0 "$smbd_pid" 2> /dev/null || { cat "$work/samba/smbd.out"; echo "FAIL: smbd stopped"; exit 1; }
    sleep 0.1
done

# The same bill both ways.
cat "$bill" > "/dev/tcp/127.0.0.1/$raw"
wait_pdfs "$work/smb/archive" 1
smbclient -N -p "$smb_port" //127.0.0.1/bills -c "print $bill" > "$work/smbclient.txt" 2>&1 \
    || { cat "$work/smbclient.txt"; echo "FAIL: smbclient could not print"; exit 1; }
wait_pdfs "$work/smb/archive" 2
socket_pdf=$(ls -tr "$work/smb/archive"/*.pdf | head -1)
share_pdf=$(ls -tr "$work/smb/archive"/*.pdf | tail -1)
check_bill_pdf "$share_pdf" "$bill"
pdftotext -layout "$socket_pdf" "$work/socket.txt"
pdftotext -layout "$share_pdf" "$work/share.txt"
cmp "$work/socket.txt" "$work/share.txt" || { echo "FAIL: the share's PDF is not the socket's"; exit 1; }
# The same pages: the PDFs differ only in the title and the time they name.
[ "$(pdfinfo "$socket_pdf" | grep -E '^(Pages|Page size)')" = "$(pdfinfo "$share_pdf" | grep -E '^(Pages|Page size)')" ] \
    || { echo "FAIL: the share's pages differ from the socket's"; exit 1; }
[ -z "$(ls -A "$work/samba/spool")" ] || { echo "FAIL: the share's spool file was left"; exit 1; }
echo PASS
