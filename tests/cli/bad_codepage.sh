#!/bin/sh
# A code page that cannot be used (a typo, or a multi-byte one) once aborted every command
# (SIGABRT). Commands now say what is wrong and exit 2; the host answers with errors.
# Usage: bad_codepage.sh VM003
set -u
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export VM003_ROOT="$root" VM003_SPOOL_DIR= VM003_CALCULATOR=
status=0
for codepage in NO-SUCH-CODEPAGE UTF-8; do
    VM003_CODEPAGE=$codepage "$1" call NumToText 12 > "$root/out" 2> "$root/err"
    code=$?
    if [ "$code" -ne 2 ] || ! grep -q "VM003_CODEPAGE=$codepage" "$root/err"; then
        echo "FAIL: VM003_CODEPAGE=$codepage: exit $code, said: $(cat "$root/err")"
        status=1
    fi
    printf '%s\n' '{"op": "create", "progid": "VM003.Class1"}' \
        '{"op": "call", "object": 1, "member": "ReverseName", "args": ["ab"]}' |
        VM003_CODEPAGE=$codepage "$1" host --headless > "$root/host" 2>&1
    code=$?
    if [ "$code" -ne 0 ] || [ "$(grep -c '"ok":' "$root/host")" -ne 2 ]; then
        echo "FAIL: the host with VM003_CODEPAGE=$codepage: exit $code, answered: $(cat "$root/host")"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "ok: both code pages refused with exit 2, the host answered every line"
exit $status
