#!/bin/sh
# The vm003 command line as a person meets it: --version, an unknown command named with
# the list of commands, and arguments that do not fit exiting 2.
# Usage: command_line.sh VM003
set -u
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export VM003_ROOT="$root" VM003_SPOOL_DIR="$root/spool" VM003_CALCULATOR=
mkdir -p "$root/spool/Dot"
printf 'A\r\n\f' > "$root/bill.prn"
status=0
# expect EXIT TEXT COMMAND...: the exit code, and a text the output must hold.
expect() {
    want=$1 text=$2
    shift 2
    "$@" > "$root/out" 2>&1
    code=$?
    if [ "$code" -ne "$want" ] || ! grep -qF -- "$text" "$root/out"; then
        echo "FAIL: $*: exit $code (wanted $want), said: $(cat "$root/out")"
        status=1
    fi
}
expect 0 "vm003 36" "$1" --version
expect 2 'unknown command "prnt"; the commands are host, call, preview, browse, print, report, html' "$1" prnt x
expect 2 "file is required" "$1" print
expect 2 "--cpi12 and --cpi17" "$1" print "$root/bill.prn" --printer Dot --cpi12 --cpi17
expect 2 "from 1 to 22, or 0 for none" "$1" print "$root/bill.prn" --printer Dot --page-length 23
expect 0 "Sent" "$1" print "$root/bill.prn" --printer Dot --page-length 22
[ "$status" -eq 0 ] && echo "ok: the command line answers as the README says"
exit $status
