#!/usr/bin/env bash
# The capture folder's systemd user unit, as systemd starts it: the instance's settings
# file read, %h and %i put in, ${FOLDER} one word and $WATCH_ARGS split at blanks, the
# command found by name. The command it makes must watch the folder and make the PDF of a
# bill dropped in, and stop cleanly on SIGTERM, as systemd stops it. Where systemd-analyze
# is installed, the unit is also verified by it.
# Usage: watch_unit.sh VM003 UNIT — exits 77 (skipped) without poppler-utils.
set -u
vm003=$(realpath "$1") unit=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
command -v pdftotext > /dev/null || { echo "SKIP: pdftotext is missing (poppler-utils)"; exit 77; }
work=$(mktemp -d)
watcher=
trap '[ -n "$watcher" ] && kill -KILL "$watcher" 2> /dev/null; rm -rf "$work"' EXIT
export HOME=$work VM003_ROOT="$work/root"
status=0
fail() { echo "FAIL: $*"; status=1; }

instance=bills
mkdir -p "$HOME/.config/vm003" "$HOME/capture"
printf 'FOLDER=%s\nWATCH_ARGS=--pdf %s --paper a4\n' "$HOME/capture" "$HOME/bills" > "$HOME/.config/vm003/watch-$instance.conf"

key() { sed -n "s/^$1=//p" "$unit"; }
[ "$(key EnvironmentFile)" = "%h/.config/vm003/watch-%i.conf" ] || fail "EnvironmentFile is $(key EnvironmentFile)"
[ "$(key Restart)" = on-failure ] || fail "the unit is not started again after a failure"
settings=$(key EnvironmentFile | sed "s|%h|$HOME|; s|%i|$instance|")
# As systemd reads an environment file: NAME=value, the value to the line's end.
while IFS='=' read -r name value; do
    declare "$name=$value"
done < "$settings"
read -r -a exec <<< "$(key ExecStart)"
[ "${exec[0]}" = vm003 ] || fail "ExecStart names ${exec[0]}, not the command found by name"
command=("$vm003")
for word in "${exec[@]:1}"; do
    case $word in
        '${FOLDER}') command+=("$FOLDER") ;;
        '$WATCH_ARGS') read -r -a args <<< "$WATCH_ARGS"; command+=("${args[@]}") ;;
        *) command+=("$word") ;;
    esac
done

"${command[@]}" 2> "$work/watch.log" &
watcher=$!
cp "$repo/examples/sample-bill.prn" "$FOLDER/bill.prn"
for _ in $(seq 100); do [ -s "$HOME/bills/bill.pdf" ] && break; sleep 0.1; done
pdftotext "$HOME/bills/bill.pdf" - 2> /dev/null | grep -q "VELMORA TRADERS" \
    || fail "the unit's command made no PDF of the bill: $(cat "$work/watch.log")"
kill -TERM "$watcher"
wait "$watcher"
code=$?
watcher=
[ "$code" = 0 ] || fail "the unit's command exited $code on SIGTERM: $(cat "$work/watch.log")"

# systemd-analyze checks the unit as the system manager would (the user manager needs a
# session), with the command at the path where it was built; the manual page is not
# installed here, so its link is not checked.
if command -v systemd-analyze > /dev/null; then
    mkdir -p "$work/units"
    sed "s|^ExecStart=vm003 |ExecStart=$vm003 |" "$unit" > "$work/units/vm003-watch@$instance.service"
    verify=$(systemd-analyze verify "$work/units/vm003-watch@$instance.service" 2>&1 | grep -v "'man vm003-watch(1)'")
    [ -z "$verify" ] || fail "systemd-analyze: $verify"
fi
exit $status
